#include "base/TempFiles.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "base/FileDescriptor.h"
#include "base/FileUtils.h"

std::string GetTempPathA() {
  const char* tmpdir = std::getenv("TMPDIR");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string path = tmpdir && *tmpdir                     ? tmpdir
                     : runtime && IsPrivateFolder(runtime) ? runtime
                                                           : "/tmp";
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
  const FileDescriptor file(::mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC));
  if (!file.valid()) return std::string();
  return std::string(name.data());
}
