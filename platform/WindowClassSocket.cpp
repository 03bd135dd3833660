#include "WindowClassSocket.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "PerUserFolder.h"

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
  // Strictly less leaves room for the terminating null copied below.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool IsPeerThisUser(int socket) {
  ucred peer;
  socklen_t size = sizeof peer;
  return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
         peer.uid == geteuid();
}
