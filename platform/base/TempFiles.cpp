#include "base/TempFiles.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

// The session's runtime folder when it can take our files: an absolute path to a folder of this
// user that this user may create files in. Anything else (a relative path, somebody else's
// folder, a missing one) is passed over.
bool usableRuntimeFolder(const char* folder) {
  if (!folder || folder[0] != '/') return false;
  struct stat status;
  return ::stat(folder, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
         ::access(folder, W_OK | X_OK) == 0;
}

}  // namespace

std::string GetTempPathA() {
  const char* tmpdir = std::getenv("TMPDIR");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string path = tmpdir && *tmpdir ? tmpdir : usableRuntimeFolder(runtime) ? runtime : "/tmp";
  if (path.back() != '/') path += '/';
  return path;
}

std::string GetTempFileNameA(const std::string& pathName, const std::string& prefix) {
  if (pathName.empty() || prefix.find('/') != std::string::npos ||
      pathName.find('\0') != std::string::npos || prefix.find('\0') != std::string::npos) {
    return std::string();
  }
  const std::string suffix = ".tmp";
  std::string pattern = pathName;
  if (pattern.back() != '/') pattern += '/';
  pattern += prefix + "XXXXXX" + suffix;
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int descriptor = ::mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
  if (descriptor < 0) return std::string();
  ::close(descriptor);
  return std::string(name.data());
}
