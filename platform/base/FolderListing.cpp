#include "base/FolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <system_error>

#include "base/AsciiText.h"
#include "base/Exceptions.h"
#include "base/Format.h"

namespace {
struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

[[noreturn]] void throwListingError(const std::string& folder, int code) {
  throw EInOutError(Format("Cannot read the folder \"%s\": %s", QuotedInput(folder).c_str(),
                           std::generic_category().message(code).c_str()),
                    code);
}

bool isHidden(const char* name) { return name[0] == '.'; }

TFolderId idOf(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

bool nameLess(const std::string& a, const std::string& b) {
  const int folded = CompareText(a, b);
  if (folded != 0) return folded < 0;
  return a < b;  // std::string compares bytes as unsigned
}

// Calls visit(entry) for every entry that is not hidden; returns the errno of a failed read, 0 when
// the whole folder was read.
template <typename Visit>
int forEachVisibleEntry(DIR* dir, Visit visit) {
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(dir);
    if (!entry) return errno;
    if (!isHidden(entry->d_name)) visit(*entry);
  }
}
}  // namespace

std::vector<std::string> ListFolderFiles(const std::string& folder) {
  const DirHandle dir(opendir(folder.c_str()));
  if (!dir) throwListingError(folder, errno);
  std::vector<std::string> names;
  const int error = forEachVisibleEntry(dir.get(), [&](const dirent& entry) {
    bool isFile = entry.d_type == DT_REG;
    if (entry.d_type == DT_LNK || entry.d_type == DT_UNKNOWN) {
      struct stat info;
      isFile = fstatat(dirfd(dir.get()), entry.d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
    }
    if (isFile) names.emplace_back(entry.d_name);
  });
  if (error != 0) throwListingError(folder, error);
  std::sort(names.begin(), names.end(), nameLess);
  return names;
}

std::vector<TSubfolder> ListSubfolders(const std::string& folder) {
  std::vector<TSubfolder> subfolders;
  const DirHandle dir(opendir(folder.c_str()));
  if (!dir) return subfolders;
  forEachVisibleEntry(dir.get(), [&](const dirent& entry) {
    if (entry.d_type != DT_DIR && entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return;
    struct stat target;
    if (fstatat(dirfd(dir.get()), entry.d_name, &target, 0) != 0 || !S_ISDIR(target.st_mode))
      return;
    bool isLink = entry.d_type == DT_LNK;
    if (entry.d_type == DT_UNKNOWN) {
      struct stat self;
      isLink = fstatat(dirfd(dir.get()), entry.d_name, &self, AT_SYMLINK_NOFOLLOW) == 0 &&
               S_ISLNK(self.st_mode);
    }
    subfolders.push_back({entry.d_name, isLink, idOf(target)});
  });
  return subfolders;
}

std::optional<TFolderId> FolderIdOf(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
  return idOf(info);
}
