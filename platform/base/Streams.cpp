/*
 * Implements exact-count transfers on top of the virtual Read and Write, then the file and memory
 * streams behind them. A file stream comes only from OpenRead or CreateNew, which finish their
 * checks before constructing it, so its methods assume a valid descriptor. The kernel keeps a
 * file's position, whereas a memory stream keeps its own, which may lie outside the data until
 * Read or Write checks it.
 */
#include "base/Streams.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#include "base/Exceptions.h"
#include "base/FileBytes.h"
#include "base/Format.h"

namespace {

// The most bytes asked of one read() call, 1 GiB; for a count of 3 GiB the loop in Read makes at
// least three calls.
constexpr std::int64_t kMaxChunk = std::int64_t(1) << 30;

}  // namespace

void TStream::ReadBuffer(void* buffer, std::int64_t count) {
  // A count of zero or less returns without calling Read, so it cannot raise.
  if (count > 0 && Read(buffer, count) != count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count) {
  if (count > 0 && Write(buffer, count) != count) throw EWriteError("Stream write error");
}

TFileStream::TFileStream(FileDescriptor descriptor, std::string fileName)
    : descriptor_(std::move(descriptor)), fileName_(std::move(fileName)) {}

std::unique_ptr<TFileStream> TFileStream::OpenRead(const std::string& fileName) {
  if (fileName.find('\0') != std::string::npos) {
    throw EFOpenError(OpenErrorText(fileName, std::strerror(ENOENT)));
  }
  // A device is not even opened (opening one may start a drive); O_NONBLOCK for what takes its
  // place meanwhile: a FIFO or device path must not hang the caller; only regular files pass below.
  struct stat named;
  // When stat fails, open below gets to report the reason; a folder passes here so that it ends
  // with the EISDIR text.
  if (::stat(fileName.c_str(), &named) == 0 && !S_ISREG(named.st_mode) && !S_ISDIR(named.st_mode))
    throw EFOpenError(OpenErrorText(fileName, "Not a regular file"));
  FileDescriptor descriptor(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!descriptor.valid()) throw EFOpenError(OpenErrorText(fileName, std::strerror(errno)));
  struct stat status;
  std::string reason;
  // Asks the descriptor, not the name, because the name may lead elsewhere by now. The lock is
  // tried last, on regular files only.
  if (::fstat(descriptor.get(), &status) != 0) {
    reason = std::strerror(errno);
  } else if (S_ISDIR(status.st_mode)) {
    reason = std::strerror(EISDIR);
  } else if (!S_ISREG(status.st_mode)) {
    reason = "Not a regular file";
  } else if (::flock(descriptor.get(), LOCK_SH | LOCK_NB) != 0) {
    reason = errno == EWOULDBLOCK ? "The file is in use by another program" : std::strerror(errno);
  }
  if (!reason.empty()) throw EFOpenError(OpenErrorText(fileName, reason));
  return std::unique_ptr<TFileStream>(new TFileStream(std::move(descriptor), fileName));
}

std::unique_ptr<TFileStream> TFileStream::CreateNew(const std::string& fileName) {
  if (fileName.find('\0') != std::string::npos) {
    throw EFCreateError(Format("Cannot create file \"%s\". %s", QuotedInput(fileName).c_str(),
                               std::strerror(EINVAL)));
  }
  // O_EXCL refuses every existing name, folders and dangling links included, without a race.
  FileDescriptor descriptor(
      ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
  if (!descriptor.valid()) {
    if (errno == EEXIST) return nullptr;
    throw EFCreateError(Format("Cannot create file \"%s\". %s", QuotedInput(fileName).c_str(),
                               std::strerror(errno)));
  }
  // Fails only when a reader opened the brand-new file first; it sees an empty file, so go on.
  (void)::flock(descriptor.get(), LOCK_EX | LOCK_NB);
  return std::unique_ptr<TFileStream>(new TFileStream(std::move(descriptor), fileName));
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
  auto* out = static_cast<char*>(buffer);
  std::int64_t done = 0;
  while (done < count) {
    const ssize_t got = ::read(descriptor_.get(), out + done, std::min(count - done, kMaxChunk));
    // A signal only interrupts the wait, so the call is repeated; end of file or another error
    // ends the loop, keeping the bytes already read in the result.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += got;
  }
  return done;
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count) {
  // A negative count would turn into a huge size_t below.
  if (count <= 0) return 0;
  size_t written = 0;
  WriteAll(descriptor_.get(), {static_cast<const char*>(buffer), static_cast<size_t>(count)},
           &written);
  return static_cast<std::int64_t>(written);
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  const int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
  return ::lseek(descriptor_.get(), offset, whence);
}

std::int64_t TFileStream::Size() const {
  struct stat status;
  return ::fstat(descriptor_.get(), &status) == 0 ? status.st_size : -1;
}

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count) {
  const std::int64_t size = Size();
  if (count <= 0 || position_ < 0 || position_ >= size) return 0;
  const std::int64_t copied = std::min(count, size - position_);
  std::memcpy(buffer, data_.data() + position_, static_cast<size_t>(copied));
  position_ += copied;
  return copied;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
  // The last test keeps position_ + count from overflowing: at position max - 2, a count of 3 is
  // refused and 2 is still let through.
  if (count <= 0 || position_ < 0 || count > std::numeric_limits<std::int64_t>::max() - position_) {
    return 0;
  }
  const std::int64_t end = position_ + count;
  // Grows before copying, so position_ is unchanged if SetSize throws. With 4 bytes of data,
  // writing 3 at position 10 gives size 13, bytes 4 to 9 being zero.
  if (end > Size()) SetSize(end);
  std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
  position_ = end;
  return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  const std::int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? position_ : Size();
  // Far-off positions saturate instead of overflowing; nothing can be read there either way.
  if (__builtin_add_overflow(base, offset, &position_)) {
    position_ = offset > 0 ? std::numeric_limits<std::int64_t>::max()
                           : std::numeric_limits<std::int64_t>::min();
  }
  return position_;
}

void TMemoryStream::SetSize(std::int64_t size) {
  try {
    data_.resize(static_cast<size_t>(std::max<std::int64_t>(size, 0)));
  } catch (const std::bad_alloc&) {
    throw EStreamError("Out of memory while expanding memory stream");
  } catch (const std::length_error&) {
    throw EStreamError("Out of memory while expanding memory stream");
  }
}
