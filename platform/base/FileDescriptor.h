#pragma once

// An owned POSIX file descriptor, and writes that write everything, for the stand-ins that talk
// to files and sockets directly.

#include <cstddef>
#include <string_view>

// Owns one descriptor (-1 = none) and closes it when it goes; movable, not copyable.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { reset(); }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Gives the descriptor up without closing it; the owner then holds none.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes the descriptor held (if any) and takes fd. The error number of that close, or 0:
  // for a file just written, a failed close can mean lost data.
  int reset(int fd = -1);

 private:
  int fd_ = -1;
};

// Writes all of bytes to fd, going on after interruptions and short writes. 0 when everything is
// written, else the system's error number; a write that makes no progress counts as a full disk
// (ENOSPC). written, when given, receives how many bytes went out, also on failure.
int WriteAll(int fd, std::string_view bytes, std::size_t* written = nullptr);

// The same for a connected socket; a peer that has gone gives EPIPE, never the SIGPIPE signal.
int SendAll(int fd, std::string_view bytes);
