#include "winapi/WindowClassSocket.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "base/FileDescriptor.h"
#include "winapi/PerUserFolder.h"

WindowClassPaths WindowClassPathsFor(const std::string& className) {
  WindowClassPaths paths{PerUserPath("window-", className, ".socket"),
                         PerUserPath("window-", className, ".lock")};
  sockaddr_un address;
  if (paths.Socket.empty() || paths.Lock.empty() || !MakeSocketAddress(paths.Socket, address))
    return {};
  return paths;
}

bool MakeSocketAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

namespace {
constexpr size_t kTokenBytes = 16;
}

std::string NewWindowToken() {
  unsigned char random[kTokenBytes];
  if (getrandom(random, sizeof random, 0) != ssize_t(sizeof random)) return {};
  static const char kDigits[] = "0123456789abcdef";
  std::string token;
  for (unsigned char byte : random) {
    token += kDigits[byte >> 4];
    token += kDigits[byte & 0xF];
  }
  return token;
}

std::string ReadWindowToken(const std::string& lockPath) {
  const FileDescriptor file(open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!file.valid()) return {};
  char text[2 * kTokenBytes + 1];
  const ssize_t count = read(file.get(), text, sizeof text);
  if (count != ssize_t(2 * kTokenBytes)) return {};
  return std::string(text, static_cast<size_t>(count));
}

bool IsPeerThisUser(int socket) {
  ucred peer;
  socklen_t size = sizeof peer;
  return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
         peer.uid == geteuid();
}
