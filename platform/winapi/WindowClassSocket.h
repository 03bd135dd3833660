#pragma once

// Where a top-level window of a class can be reached: a Unix-domain socket in the per-user folder,
// served by the process that registered the class, next to a lock file that process holds for as
// long as the registration lives. The lock file holds a random token of that registration, which
// tells one window from a later one of the same class. Shared by the sending and receiving side.

#include <memory>
#include <string>

#include "base/FileDescriptor.h"

struct WindowClassPaths {
  std::string Socket;
  std::string Lock;
};

// The paths for a class name, both in the per-user folder. Where the socket's path there would not
// fit a socket address (a deep home), the socket is in PerUserShortFolder() instead, under a name
// hashed from that path, so that each per-user folder keeps a socket of its own. Both empty when
// the per-user folder (or the short folder that is needed) is refused or the name is empty;
// PerUserRefusal() then tells why.
WindowClassPaths WindowClassPathsFor(const std::string& className);

// Fills a socket address for path; false when the path does not fit.
bool MakeSocketAddress(const std::string& path, struct sockaddr_un& address);

// A fresh registration token: 32 hexadecimal digits from the system's random source; empty when
// that fails.
std::string NewWindowToken();

// The token in a class's lock file; empty when it cannot be read or is not a token.
std::string ReadWindowToken(const std::string& lockPath);

// True when the process at the other end of the connected socket runs as this user.
bool IsPeerThisUser(int socket);

// A class registered by this process: the class's lock file, locked and holding a fresh token,
// and its socket, bound and listening (non-blocking), so that senders can connect from the moment
// it exists; they are served once someone accepts on ListenSocket(). The socket file is removed
// when the object goes, while the lock is still held.
class TWindowClassBinding {
 public:
  // Binds className. Null when the class cannot be bound: per-user folder refused, the lock file
  // unusable (not this user's regular file) or held by a live registration, the token or the
  // socket cannot be made; PerUserRefusal() then names the folder or file and the fault.
  static std::unique_ptr<TWindowClassBinding> Bind(const std::string& className);
  ~TWindowClassBinding();
  TWindowClassBinding(const TWindowClassBinding&) = delete;
  TWindowClassBinding& operator=(const TWindowClassBinding&) = delete;

  int ListenSocket() const { return listen_.get(); }

 private:
  TWindowClassBinding() = default;

  FileDescriptor lock_;  // declared first: closed last
  FileDescriptor listen_;
  std::string socketPath_;
};
