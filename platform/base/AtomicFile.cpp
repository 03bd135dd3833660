#include "base/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <random>

#include "base/FileDescriptor.h"
#include "base/FileUtils.h"
#include "base/TempFiles.h"

namespace {

constexpr int kMaxLinks = 40;  // as the kernel allows in one look-up

mode_t modeFor(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
  // The umask can only be read by setting it; the player's file writes run on one thread.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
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
  const FileDescriptor fd(::open(openable(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) fsync(fd.get());
}

// Writes content to fd and flushes it to the disk. 0 or the error number.
int flush(const FileDescriptor& fd, const std::string& content, mode_t mode) {
  // Some file systems (FAT on a stick) keep no modes; the write goes on without them.
  (void)fchmod(fd.get(), mode);
  if (const int error = WriteAll(fd.get(), content)) return error;
  return fsync(fd.get()) == 0 ? 0 : errno;
}

// Six letters or digits, as mkstemp chooses them.
std::string uniqueLetters(std::random_device& random) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string letters;
  for (int i = 0; i < 6; ++i) letters += kLetters[random() % (sizeof kLetters - 1)];
  return letters;
}

// The content in a file without a name until it is complete, so that a kill during the write
// leaves nothing behind; then linked under a temporary name in the folder (through this process's
// descriptor table, so before the descriptor is closed). 0, or an error number; EOPNOTSUPP when
// the file system (or a missing /proc) does not allow it.
int writeUnnamed(const std::string& target, const std::string& content, mode_t mode,
                 std::string& temporary) {
  FileDescriptor fd(
      ::open(openable(ExtractFilePath(target)).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
  if (!fd.valid()) return errno == EISDIR || errno == EINVAL ? EOPNOTSUPP : errno;
  if (const int error = flush(fd, content, mode)) return error;
  const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
  std::random_device random;
  const std::string stem = TemporaryFileStem(target);
  for (int attempt = 0;; ++attempt) {
    temporary = stem + uniqueLetters(random);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) break;
    if (errno == EEXIST && attempt < 100) continue;
    temporary.clear();
    return errno == ENOENT ? EOPNOTSUPP : errno;
  }
  return fd.reset();
}

int writeNamed(const std::string& target, const std::string& content, mode_t mode,
               std::string& temporary) {
  temporary = TemporaryFileStem(target) + "XXXXXX";
  FileDescriptor fd(mkostemp(temporary.data(), O_CLOEXEC));
  if (!fd.valid()) {
    temporary.clear();
    return errno;
  }
  if (const int error = flush(fd, content, mode)) return error;
  return fd.reset();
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
    const std::string folder = ExtractFilePath(current);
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
  // The old file must be one we may write, as it would be for writing it in place.
  if (access(target.c_str(), F_OK) == 0) {
    const FileDescriptor probe(
        ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!probe.valid()) return errno;
  } else if (errno != ENOENT) {
    return errno;
  }
  // What a killed save left beside the file goes first, which may free the room this one needs.
  RemoveStaleTemporaryFiles(target);
  const mode_t mode = modeFor(target);
  std::string temporary;
  int error = writeUnnamed(target, content, mode, temporary);
  if (error == EOPNOTSUPP) error = writeNamed(target, content, mode, temporary);
  if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    if (!temporary.empty()) unlink(temporary.c_str());
    return error;
  }
  syncFolder(ExtractFilePath(target));
  return 0;
}
