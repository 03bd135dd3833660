#include "base/FileUtils.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {
bool statPath(const std::string& path, struct stat& status) {
  return !path.empty() && path.find('\0') == std::string::npos &&
         ::stat(path.c_str(), &status) == 0;
}
}  // namespace

bool FileExists(const std::string& path) {
  struct stat status;
  return statPath(path, status) && !S_ISDIR(status.st_mode);
}

bool FileOrFolderExists(const std::string& path) {
  struct stat status;
  return statPath(path, status);
}

bool DeleteFile(const std::string& path) {
  return !path.empty() && path.find('\0') == std::string::npos && ::unlink(path.c_str()) == 0;
}

std::string ChangeFileExt(const std::string& path, const std::string& extension) {
  const size_t nameStart = ExtractFilePath(path).size();
  const size_t dot = path.rfind('.');
  const size_t stem = dot != std::string::npos && dot >= nameStart ? dot : path.size();
  return path.substr(0, stem) + extension;
}

std::string ExtractFilePath(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ExtractFileName(const std::string& path) {
  return path.substr(ExtractFilePath(path).size());
}

std::string ExtractFileDir(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return path.substr(0, slash == 0 ? 1 : slash);
}
