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

TPathKind PathKindOf(const std::string& path) {
  struct stat status;
  if (!statPath(path, status)) return TPathKind::None;
  if (S_ISREG(status.st_mode)) return TPathKind::RegularFile;
  if (S_ISDIR(status.st_mode)) return TPathKind::Folder;
  return TPathKind::Other;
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

std::string ExtractFileDir(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return path.substr(0, slash == 0 ? 1 : slash);
}
