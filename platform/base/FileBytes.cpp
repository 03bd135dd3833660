#include "base/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/AtomicFile.h"
#include "base/FileDescriptor.h"
#include "base/Format.h"

namespace {

[[noreturn]] void raiseErrno() { throw InOutError(errno); }

EInOutError createError(const std::string& path, const char* reason, int errorCode) {
  return EInOutError(Format("Cannot create file \"%s\". %s", QuotedInput(path).c_str(), reason),
                     errorCode);
}

EInOutError replaceError(const std::string& path, int error) {
  switch (error) {
    case kRefusedLink:
      return createError(path, "It is a symbolic link of another user in a shared folder", EACCES);
    case kNotRegularFile:
      return createError(path, "Not a regular file", EINVAL);
    case EISDIR:
      return createError(path, "Not a regular file", EISDIR);
    default:
      return InOutError(error);
  }
}

}  // namespace

std::string OpenErrorText(const std::string& path, const std::string& reason) {
  return Format("Cannot open file \"%s\". %s", QuotedInput(path).c_str(), reason.c_str());
}

EInOutError OpenError(const std::string& path, const std::string& reason, int errorCode) {
  return EInOutError(OpenErrorText(path, reason), errorCode);
}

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

std::string ReadFileBytes(const std::string& path, std::int64_t maxBytes) {
  // Non-blocking, so that a FIFO or a device in the file's place cannot hang the open.
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file.valid()) raiseErrno();
  struct stat info;
  if (::fstat(file.get(), &info) != 0) raiseErrno();
  if (!S_ISREG(info.st_mode)) {
    throw OpenError(path, "Not a regular file", S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
  }
  const std::string tooLarge =
      Format("The file is larger than %lld MB", (long long)(maxBytes >> 20));
  if (info.st_size > maxBytes) throw OpenError(path, tooLarge, EFBIG);
  std::string bytes;
  bytes.reserve(size_t(info.st_size));
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(file.get(), chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) raiseErrno();
    if (n == 0) break;
    // The file may grow while it is read.
    if (std::int64_t(bytes.size()) + n > maxBytes) throw OpenError(path, tooLarge, EFBIG);
    bytes.append(chunk, static_cast<size_t>(n));
  }
  return bytes;
}

void ReplaceFileBytes(const std::string& path, const std::string& bytes) {
  if (const int error = replaceFileAtomically(path, bytes)) throw replaceError(path, error);
}
