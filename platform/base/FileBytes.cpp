#include "base/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "base/AtomicFile.h"
#include "base/FileDescriptor.h"
#include "base/Format.h"

namespace {

[[noreturn]] void raiseErrno() { throw InOutError(errno); }

}  // namespace

EInOutError InOutError(int errorCode) {
  switch (errorCode) {
    case ENOENT:
      return EInOutError("File not found", errorCode);
    case ENOSPC:
      return EInOutError("Disk full", errorCode);
    case EACCES:
    case EPERM:
    case EROFS:
      return EInOutError("File access denied", errorCode);
    default:
      return EInOutError(Format("I/O error %d", errorCode), errorCode);
  }
}

std::string ReadFileBytes(const std::string& path) {
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) raiseErrno();
  std::string bytes;
  struct stat info;
  if (::fstat(file.get(), &info) == 0 && info.st_size > 0) bytes.reserve(size_t(info.st_size));
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(file.get(), chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) raiseErrno();
    if (n == 0) break;
    bytes.append(chunk, static_cast<size_t>(n));
  }
  return bytes;
}

void ReplaceFileBytes(const std::string& path, const std::string& bytes) {
  // The old file must be one we may write, as it would be for writing it in place.
  const std::string target = LinkTarget(path);
  struct stat old;
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) raiseErrno();
  if (exists) {
    if (S_ISDIR(old.st_mode)) throw InOutError(EISDIR);
    const FileDescriptor probe(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (!probe.valid()) raiseErrno();
  }
  if (const int error = replaceFileAtomically(path, bytes)) throw InOutError(error);
}
