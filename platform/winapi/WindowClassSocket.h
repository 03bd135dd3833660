#pragma once

// Where a top-level window of a class can be reached: a Unix-domain socket in the per-user folder,
// served by the process that registered the class, next to a lock file that process holds for as
// long as the registration lives. The lock file holds a random token of that registration, which
// tells one window from a later one of the same class. Shared by the sending and receiving side.

#include <string>

struct WindowClassPaths {
  std::string Socket;
  std::string Lock;
};

// The paths for a class name; both empty when the per-user folder is refused, the name is empty
// or the socket path would not fit a socket address.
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
