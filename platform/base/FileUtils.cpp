#include "base/FileUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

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

bool IsPrivateFolder(const std::string& path) {
  struct stat status;
  return !path.empty() && path.front() == '/' && statPath(path, status) &&
         S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 022) == 0 &&
         ::access(path.c_str(), W_OK | X_OK) == 0;
}

int MakeFolders(const std::string& path, mode_t mode) {
  if (path.empty() || path.find('\0') != std::string::npos) return ENOENT;
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (::mkdir(folder.c_str(), mode) != 0 && errno != EEXIST) return errno;
    if (slash == std::string::npos) break;
  }
  return PathKindOf(path) == TPathKind::Folder ? 0 : EEXIST;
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

std::string ExtractFileExt(const std::string& path) {
  const size_t nameStart = ExtractFilePath(path).size();
  const size_t dot = path.rfind('.');
  return dot != std::string::npos && dot >= nameStart ? path.substr(dot) : std::string();
}

std::string AbsolutePath(const std::string& path) {
  if (path.empty() || path.front() == '/') return path;
  std::string result;
  {
    char* folder = getcwd(nullptr, 0);
    if (folder == nullptr) return path;
    result = folder;
    free(folder);
  }
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string component = path.substr(start, end - start);
    if (!component.empty() && component != ".") {
      if (result.back() != '/') result += '/';
      result += component;
    }
    start = end + 1;
  }
  // A final "/" stays: it says the path names a folder.
  if (path.back() == '/' && result.back() != '/') result += '/';
  return result;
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
