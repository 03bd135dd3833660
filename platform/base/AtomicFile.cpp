#include "base/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>

namespace {

constexpr int kMaxLinks = 40;  // as the kernel allows in one look-up

// 0, or the error number; a write that makes no progress reports a full disk.
int writeAll(int fd, const std::string& content) {
  size_t done = 0;
  while (done < content.size()) {
    const ssize_t written = ::write(fd, content.data() + done, content.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return ENOSPC;
    done += static_cast<size_t>(written);
  }
  return 0;
}

mode_t modeFor(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
  // The umask can only be read by setting it; the player's file writes run on one thread.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The folder part of path with its final "/"; empty for a name in the working folder.
std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string openable(const std::string& folder) { return folder.empty() ? "." : folder; }

// The kernel's protected-symlinks rule for a link with owner linkOwner in folder.
bool mayFollow(uid_t linkOwner, const std::string& folder) {
  if (linkOwner == geteuid()) return true;
  struct stat info {};
  if (stat(openable(folder).c_str(), &info) != 0) return false;
  const bool shared = (info.st_mode & S_ISVTX) && (info.st_mode & S_IWOTH);
  return !shared || info.st_uid == linkOwner;
}

// Makes the rename itself durable. The new content is already in place, so a failure here is
// not reported.
void syncFolder(const std::string& folder) {
  const int fd = ::open(openable(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  ::close(fd);
}

// Writes content to fd and flushes it; closes fd. 0 or the error number.
int fill(int fd, const std::string& content, mode_t mode) {
  // Some file systems (FAT on a stick) keep no modes; the write goes on without them.
  (void)fchmod(fd, mode);
  int error = writeAll(fd, content);
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

std::string temporaryName(const std::string& target) {
  const std::string folder = folderOf(target);
  return folder + "." + target.substr(folder.size()) + ".";
}

// The content in a file without a name until it is complete, so that a kill during the write
// leaves nothing behind; then linked under a temporary name in the folder. 0, or an error number;
// EOPNOTSUPP when the file system (or a missing /proc) does not allow it.
int writeUnnamed(const std::string& target, const std::string& content, mode_t mode,
                 std::string& temporary) {
  const int fd = ::open(openable(folderOf(target)).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd < 0) return errno == EISDIR || errno == EINVAL ? EOPNOTSUPP : errno;
  // The descriptor stays open for the link below; fill() closes a copy.
  const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  int error = fill(copy, content, mode);
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  std::random_device random;
  for (int attempt = 0; error == 0; ++attempt) {
    temporary = temporaryName(target) + std::to_string(random());
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) break;
    if (errno != EEXIST || attempt == 100) error = errno == ENOENT ? EOPNOTSUPP : errno;
  }
  ::close(fd);
  if (error != 0) temporary.clear();
  return error;
}

int writeNamed(const std::string& target, const std::string& content, mode_t mode,
               std::string& temporary) {
  temporary = temporaryName(target) + "XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    temporary.clear();
    return errno;
  }
  return fill(fd, content, mode);
}

}  // namespace

int ReplacementTarget(const std::string& path, std::string& target) {
  std::string current = path;
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat info {};
    if (lstat(current.c_str(), &info) != 0) {
      if (errno != ENOENT) return errno;
      target = links == 0 ? current : path;  // a dangling link is replaced itself
      return 0;
    }
    if (S_ISREG(info.st_mode)) {
      target = current;
      return 0;
    }
    if (S_ISDIR(info.st_mode)) return EISDIR;
    if (!S_ISLNK(info.st_mode)) return kNotRegularFile;
    const std::string folder = folderOf(current);
    if (!mayFollow(info.st_uid, folder)) return kRefusedLink;
    char destination[PATH_MAX];
    const ssize_t length = readlink(current.c_str(), destination, sizeof destination);
    if (length < 0) return errno;
    if (length == 0) return ENOENT;
    if (size_t(length) == sizeof destination) return ENAMETOOLONG;
    const std::string next(destination, size_t(length));
    current = next.front() == '/' ? next : folder + next;
  }
  return ELOOP;
}

int replaceFileAtomically(const std::string& path, const std::string& content) {
  std::string target;
  if (const int refusal = ReplacementTarget(path, target)) return refusal;
  const mode_t mode = modeFor(target);
  std::string temporary;
  int error = writeUnnamed(target, content, mode, temporary);
  if (error == EOPNOTSUPP) error = writeNamed(target, content, mode, temporary);
  if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    if (!temporary.empty()) unlink(temporary.c_str());
    return error;
  }
  syncFolder(folderOf(target));
  return 0;
}
