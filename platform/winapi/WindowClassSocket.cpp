#include "winapi/WindowClassSocket.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/FileDescriptor.h"
#include "winapi/PerUserFolder.h"

namespace {

// 64-bit FNV-1a as 16 hexadecimal digits: a short name that stands for a long path.
std::string hashedName(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  char name[17];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
  return name;
}

}  // namespace

WindowClassPaths WindowClassPathsFor(const std::string& className) {
  WindowClassPaths paths{PerUserPath("window-", className, ".socket"),
                         PerUserPath("window-", className, ".lock")};
  if (paths.Socket.empty() || paths.Lock.empty()) return {};
  sockaddr_un address;
  if (MakeSocketAddress(paths.Socket, address)) return paths;
  const std::string shortFolder = PerUserShortFolder();
  if (shortFolder.empty()) {
    RefusePerUserEntry("the window socket", paths.Socket,
                       "is too long for a socket address, and " + PerUserRefusal());
    return {};
  }
  paths.Socket = shortFolder + "/" + hashedName(paths.Socket) + ".socket";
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

std::unique_ptr<TWindowClassBinding> TWindowClassBinding::Bind(const std::string& className) {
  const WindowClassPaths paths = WindowClassPathsFor(className);
  if (paths.Socket.empty()) return nullptr;
  std::unique_ptr<TWindowClassBinding> binding(new TWindowClassBinding);
  binding->lock_ = OpenPerUserLockFile("the window lock file", paths.Lock);
  if (!binding->lock_.valid()) return nullptr;
  int locked;
  do {
    locked = flock(binding->lock_.get(), LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    RefusePerUserEntry("the window lock file", paths.Lock,
                       errno == EWOULDBLOCK ? "is held by a running window of this class"
                                            : std::string("cannot be locked: ") + strerror(errno));
    return nullptr;
  }
  const std::string token = NewWindowToken();
  if (token.empty() || ftruncate(binding->lock_.get(), 0) != 0 ||
      pwrite(binding->lock_.get(), token.data(), token.size(), 0) != ssize_t(token.size())) {
    RefusePerUserEntry("the window lock file", paths.Lock, "cannot take the registration token");
    return nullptr;
  }
  // Holding the lock, any socket file left here belongs to an ended process.
  unlink(paths.Socket.c_str());
  sockaddr_un address;
  MakeSocketAddress(paths.Socket, address);
  binding->listen_.reset(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!binding->listen_.valid() ||
      bind(binding->listen_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    RefusePerUserEntry("the window socket", paths.Socket,
                       std::string("cannot be made: ") + strerror(errno));
    return nullptr;
  }
  binding->socketPath_ = paths.Socket;
  if (listen(binding->listen_.get(), SOMAXCONN) != 0) {
    RefusePerUserEntry("the window socket", paths.Socket,
                       std::string("cannot be listened on: ") + strerror(errno));
    return nullptr;
  }
  return binding;
}

TWindowClassBinding::~TWindowClassBinding() {
  if (!socketPath_.empty()) unlink(socketPath_.c_str());
}
