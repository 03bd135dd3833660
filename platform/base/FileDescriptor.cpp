#include "base/FileDescriptor.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

template <typename Put>
int putAll(std::string_view bytes, std::size_t* written, Put put) {
  std::size_t done = 0;
  int error = 0;
  while (done < bytes.size()) {
    const ssize_t count = put(bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      error = count < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<std::size_t>(count);
  }
  if (written != nullptr) *written = done;
  return error;
}

}  // namespace

int FileDescriptor::reset(int fd) {
  int error = 0;
  if (fd_ >= 0 && ::close(fd_) != 0) error = errno;
  fd_ = fd;
  return error;
}

int WriteAll(int fd, std::string_view bytes, std::size_t* written) {
  return putAll(bytes, written,
                [fd](const char* data, std::size_t size) { return ::write(fd, data, size); });
}

int SendAll(int fd, std::string_view bytes) {
  return putAll(bytes, nullptr, [fd](const char* data, std::size_t size) {
    return ::send(fd, data, size, MSG_NOSIGNAL);
  });
}
