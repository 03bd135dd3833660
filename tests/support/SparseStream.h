#pragma once

// A read stream of any size that holds no bytes in memory, as a sparse file on disk: start, then
// what byteAt gives for each later offset (zero when not given). It counts the bytes read from it.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "base/Streams.h"

class SparseStream : public TStream {
 public:
  SparseStream(std::string start, std::int64_t size,
               std::function<char(std::int64_t offset)> byteAt = nullptr)
      : start_(std::move(start)), size_(size), byteAt_(std::move(byteAt)) {}

  std::int64_t Read(void* buffer, std::int64_t count) override {
    const std::int64_t copied = std::clamp<std::int64_t>(size_ - position_, 0, count);
    auto* out = static_cast<char*>(buffer);
    for (std::int64_t i = 0; i < copied; ++i) {
      const std::int64_t offset = position_ + i;
      out[i] = offset < std::int64_t(start_.size()) ? start_[size_t(offset)]
               : byteAt_                            ? byteAt_(offset)
                                                    : '\0';
    }
    position_ += copied;
    bytesRead += copied;
    return copied;
  }
  std::int64_t Write(const void*, std::int64_t) override { return 0; }
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override {
    position_ = (origin == soBeginning ? 0 : origin == soCurrent ? position_ : size_) + offset;
    return position_;
  }
  std::int64_t Size() const override { return size_; }

  std::int64_t bytesRead = 0;

 private:
  std::string start_;
  std::int64_t size_;
  std::function<char(std::int64_t)> byteAt_;
  std::int64_t position_ = 0;
};
