/*
 * Finds or makes the folder that this user's processes share, and names and opens entries in it.
 * PerUserFolder and PerUserShortFolder choose a path and pass it to usableFolder, which checks it
 * afresh at each call. PerUserPath builds an escaped file name inside that folder, and
 * OpenPerUserLockFile opens such a path. Failed checks leave their reason in a per-thread text,
 * which the next successful folder check clears, so PerUserRefusal has to be read before another
 * look-up.
 */
#include "winapi/PerUserFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/FileUtils.h"

namespace {

constexpr size_t kMaxFileName = 255;
constexpr char kFolderName[] = "qm-brindle";

thread_local std::string lastRefusal;

bool isAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

// The user's cache folder by the XDG rules; empty when the user has no home.
std::string cacheFolder() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (isAbsolute(cache)) return cache;
  const char* home = std::getenv("HOME");
  if (!isAbsolute(home)) {
    // The effective user id is also the one the ownership checks compare with. The record is the
    // library's own storage, so the path is copied into a string before returning.
    const struct passwd* user = getpwuid(geteuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  return isAbsolute(home) ? std::string(home) + "/.cache" : std::string();
}

std::string refuseFolder(const std::string& folder, const std::string& fault) {
  RefusePerUserEntry("the folder", folder, fault);
  return {};
}

// Keeps the permission, set-id and sticky bits and drops the file type: 040755 gives "0755".
std::string modeText(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", unsigned(mode & 07777));
  return text;
}

// folder, made with mode 0700 when missing, when it is a folder of this user's that no one else
// may enter; else empty, with the refusal noted.
std::string usableFolder(const std::string& folder) {
  // Something other than a folder in its place is told apart below.
  if (const int error = MakeFolders(folder, 0700); error != 0 && error != EEXIST)
    return refuseFolder(folder, std::string("cannot be made: ") + std::strerror(error));
  struct stat info;
  // lstat looks at the entry itself; stat would follow a symbolic link and the next check could
  // never see one.
  if (lstat(folder.c_str(), &info) != 0)
    return refuseFolder(folder, std::string("cannot be read: ") + std::strerror(errno));
  if (S_ISLNK(info.st_mode)) return refuseFolder(folder, "is a symbolic link");
  if (!S_ISDIR(info.st_mode)) return refuseFolder(folder, "is not a folder");
  if (info.st_uid != geteuid()) return refuseFolder(folder, "belongs to another user");
  // Compared exactly, so an extra bit such as set-group-id (2700) is refused as well. The mode of
  // an existing folder is not corrected here.
  if ((info.st_mode & 07777) != 0700)
    return refuseFolder(folder, "has the mode " + modeText(info.st_mode) + " instead of 0700");
  lastRefusal.clear();
  return folder;
}

}  // namespace

std::string PerUserFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string folder;
  // The cache folder is used only when the runtime folder itself is unsuitable; a refused
  // qm-brindle inside a suitable one gives an empty result, with no second try.
  if (runtime != nullptr && IsPrivateFolder(runtime)) {
    folder = std::string(runtime) + "/" + kFolderName;
  } else {
    const std::string cache = cacheFolder();
    if (cache.empty()) {
      lastRefusal =
          "there is no folder to run in: XDG_RUNTIME_DIR is not usable and the user has "
          "no home folder";
      return {};
    }
    folder = cache + "/" + kFolderName;
  }
  return usableFolder(folder);
}

std::string PerUserShortFolder() {
  // All users share /tmp, so the user id keeps their folders apart: user 1000 gets
  // /tmp/qm-brindle-1000.
  return usableFolder("/tmp/" + std::string(kFolderName) + "-" + std::to_string(geteuid()));
}

std::string PerUserRefusal() { return lastRefusal; }

void RefusePerUserEntry(const std::string& what, const std::string& path,
                        const std::string& fault) {
  lastRefusal = what + " \"" + path + "\" " + fault;
}

// O_NOFOLLOW makes a symbolic link at path fail to open. O_CLOEXEC keeps the descriptor out of
// programs started later, which would otherwise hold the lock after this process ends.
FileDescriptor OpenPerUserLockFile(const std::string& what, const std::string& path) {
  // Non-blocking: a FIFO in the lock file's place must not hang the caller.
  FileDescriptor file(
      open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600));
  if (!file.valid()) {
    RefusePerUserEntry(what, path, std::string("cannot be opened: ") + std::strerror(errno));
    return file;
  }
  // A lock file of another user would let that user hold the lock for ever.
  struct stat info;
  // Checks the file that was opened, not the path, which may name something else by now.
  const char* fault = fstat(file.get(), &info) != 0 ? "cannot be read"
                      : !S_ISREG(info.st_mode)      ? "is not a regular file"
                      : info.st_uid != geteuid()    ? "belongs to another user"
                                                    : nullptr;
  if (fault == nullptr) return file;
  RefusePerUserEntry(what, path, fault);
  return FileDescriptor();
}

std::string PerUserPath(const std::string& prefix, const std::string& name,
                        const std::string& suffix) {
  if (name.empty()) return {};
  std::string fileName = prefix;
  // Unsigned, so that a byte above 7F prints as two digits; a negative char would widen to eight.
  // "%" is escaped too, which keeps different names apart: "a/b" becomes "a%2Fb" and "a%2Fb"
  // becomes "a%252Fb".
  for (unsigned char c : name) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
        c == '_' || c == '-') {
      fileName += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      fileName += escaped;
    }
  }
  fileName += suffix;
  // Measured after escaping, when one byte may have become three.
  if (fileName.size() > kMaxFileName) return {};
  const std::string folder = PerUserFolder();
  if (folder.empty()) return {};
  return folder + "/" + fileName;
}
