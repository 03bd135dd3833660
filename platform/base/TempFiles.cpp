#include "base/TempFiles.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

std::string GetTempPathA() {
  const char* folder = std::getenv("TMPDIR");
  std::string path = folder && *folder ? folder : "/tmp";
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
