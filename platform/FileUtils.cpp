#include "FileUtils.h"

#include <sys/stat.h>
#include <unistd.h>

bool FileExists(const std::string& path) {
  struct stat status;
  return !path.empty() && path.find('\0') == std::string::npos &&
         ::stat(path.c_str(), &status) == 0;
}

bool DeleteFile(const std::string& path) {
  return !path.empty() && path.find('\0') == std::string::npos && ::unlink(path.c_str()) == 0;
}

std::string ChangeFileExt(const std::string& path, const std::string& extension) {
  const size_t nameStart = path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1;
  const size_t dot = path.rfind('.');
  const size_t stem = dot != std::string::npos && dot >= nameStart ? dot : path.size();
  return path.substr(0, stem) + extension;
}
