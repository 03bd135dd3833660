/*
 * Binds and listens on a Unix socket in a temporary folder but never accepts, so clients can
 * connect and then wait in vain for a reply.
 */
#include "StalledSoundServer.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

StalledSoundServer::StalledSoundServer() : socketPath_(folder_.file("native")) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // An equal length is refused too, because sun_path must also hold the terminating zero.
  if (socketPath_.size() >= sizeof address.sun_path)
    throw std::runtime_error("stalled sound server: socket path too long: " + socketPath_);
  std::memcpy(address.sun_path, socketPath_.c_str(), socketPath_.size() + 1);
  socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The kernel completes each connection from the listen queue; nothing ever accepts or answers.
  if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(socket_, SOMAXCONN) != 0)
    throw std::runtime_error("stalled sound server: cannot listen on " + socketPath_);
}

StalledSoundServer::~StalledSoundServer() {
  // The socket's file goes afterwards, when folder_ is destroyed.
  if (socket_ >= 0) ::close(socket_);
}

std::string StalledSoundServer::Address() const { return "unix:" + socketPath_; }
