#include "FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "Format.h"

namespace {

// Call it directly after the failed call. The exception takes its number before unwinding runs
// ~OpenFile, so the close cannot change it.
[[noreturn]] void raiseErrno() { throw InOutError(errno); }

// Closes a descriptor on every exit path; a temporary file given a name is removed with it unless
// it was kept.
class OpenFile {
 public:
  explicit OpenFile(int fd, std::string temporaryName = {})
      : fd_(fd), temporaryName_(std::move(temporaryName)) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temporaryName_.empty()) ::unlink(temporaryName_.c_str());
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  int fd() const { return fd_; }
  // Closes now, reporting the error a delayed write may surface here.
  void close() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) raiseErrno();
  }
  void keep() { temporaryName_.clear(); }

 private:
  int fd_;
  std::string temporaryName_;
};

// The file a path names, through symbolic links when they lead to a file.
std::string resolvedTarget(const std::string& path) {
  struct stat link;
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved)) return resolved;
  }
  return path;
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

void writeAll(int fd, const std::string& bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) raiseErrno();
    written += static_cast<size_t>(n);
  }
}

}  // namespace

EInOutError InOutError(int errorCode) {
  switch (errorCode) {
    case ENOENT:
      return EInOutError("File not found", errorCode);
    case ENOSPC:
      return EInOutError("Disk full", errorCode);
    default:
      return EInOutError(Format("I/O error %d", errorCode), errorCode);
  }
}

std::string ReadFileBytes(const std::string& path) {
  OpenFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.fd() < 0) raiseErrno();
  std::string bytes;
  struct stat info;
  // The size only saves reallocations; the loop reads to the real end, even if the file grows or
  // reports 0.
  if (::fstat(file.fd(), &info) == 0 && info.st_size > 0) bytes.reserve(size_t(info.st_size));
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(file.fd(), chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) raiseErrno();
    if (n == 0) break;
    bytes.append(chunk, static_cast<size_t>(n));
  }
  return bytes;
}

void ReplaceFileBytes(const std::string& path, const std::string& bytes) {
  const std::string target = resolvedTarget(path);

  // The old file must be one we may write, as it would be for writing it in place.
  struct stat old;
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) raiseErrno();
  if (exists) {
    if (S_ISDIR(old.st_mode)) throw InOutError(EISDIR);
    OpenFile probe(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (probe.fd() < 0) raiseErrno();
  }

  const size_t slash = target.rfind('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  const std::string prefix = folderOf(target) + "/." + base + "." + std::to_string(::getpid());
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temporary = prefix + "-" + std::to_string(attempt) + ".tmp";
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || attempt == 99)) raiseErrno();
  }
  OpenFile file(fd, temporary);
  if (exists) (void)::fchmod(fd, old.st_mode & 07777);
  writeAll(fd, bytes);
  if (::fsync(fd) != 0) raiseErrno();
  file.close();
  if (::rename(temporary.c_str(), target.c_str()) != 0) raiseErrno();
  file.keep();

  // Make the rename itself durable; a folder that cannot be synced changes nothing for the data.
  OpenFile folder(::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.fd() >= 0) (void)::fsync(folder.fd());
}
