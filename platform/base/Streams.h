#pragma once

// The framework's byte streams: a common base with a read position, a file stream over a POSIX
// file descriptor and a memory stream over a byte buffer. Positions, sizes and counts are 64-bit.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/FileDescriptor.h"

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
 public:
  TStream() = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;
  virtual ~TStream() = default;

  // Copies up to count bytes from the position into buffer and moves the position on; returns the
  // number of bytes copied (0 at the end, for count <= 0, or when the system refuses the read).
  virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
  // Writes count bytes at the position and moves it on; returns the number written (fewer when the
  // system refuses the rest).
  virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
  // Moves the position; returns the new position, or -1 when the system refuses the move.
  virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;
  // The number of bytes in the stream.
  virtual std::int64_t Size() const = 0;

  std::int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(std::int64_t position) { Seek(position, soBeginning); }

  // Read of exactly count bytes; raises EReadError "Stream read error" when fewer arrive (the bytes
  // that did arrive stay in buffer and the position stays behind them).
  void ReadBuffer(void* buffer, std::int64_t count);
  // Write of exactly count bytes; raises EWriteError "Stream write error" when fewer are taken.
  void WriteBuffer(const void* buffer, std::int64_t count);
};

// A file opened through one of the two factories; closed when the object dies.
class TFileStream : public TStream {
 public:
  // Opens an existing regular file for reading. Other programs may read it meanwhile but writers
  // are kept out: the stream holds a shared advisory lock (flock) for its lifetime, which our own
  // writers' exclusive lock conflicts with. A file that a writer holds locked, a missing or
  // unreadable file, a folder and anything that is not a regular file raise EFOpenError
  // "Cannot open file "<path>". <reason>". Never blocks, and never opens a device, FIFO or socket.
  static std::unique_ptr<TFileStream> OpenRead(const std::string& fileName);

  // Creates a new, empty file for writing (mode 0666 less the umask) and holds an exclusive
  // advisory lock on it. Never opens an existing name: returns null when a file, folder or link of
  // that name exists, so two callers can never write one file. Any other failure raises
  // EFCreateError "Cannot create file "<path>". <reason>".
  static std::unique_ptr<TFileStream> CreateNew(const std::string& fileName);

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  // The file's present size; -1 when the system cannot tell.
  std::int64_t Size() const override;

  const std::string& FileName() const { return fileName_; }

 private:
  TFileStream(FileDescriptor descriptor, std::string fileName);

  FileDescriptor descriptor_;
  std::string fileName_;
};

// Bytes in memory. Seeking moves the position without any bounds check; reading copies at most the
// bytes between the position and the end of the data (nothing from a position outside it);
// writing past the end grows the data, filling any gap with zero bytes.
class TMemoryStream : public TStream {
 public:
  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() const override { return static_cast<std::int64_t>(data_.size()); }

  // Makes the data exactly size bytes long (new bytes are zero; a negative size counts as 0); the
  // position stays. Raises EStreamError "Out of memory while expanding memory stream" when the
  // memory cannot be had.
  void SetSize(std::int64_t size);

  // The data, Size() bytes, for reading and writing in place; valid until the next write or
  // SetSize.
  const std::uint8_t* Memory() const { return data_.data(); }
  std::uint8_t* Memory() { return data_.data(); }

 private:
  std::vector<std::uint8_t> data_;
  std::int64_t position_ = 0;
};
