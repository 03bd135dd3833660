#pragma once

// A read stream of any size that holds no bytes in memory, as a sparse file on disk: start, then
// what byteAt gives for each later offset (zero when not given). It counts the bytes read from it.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "base/Streams.h"

class SparseStream : public TStream {
 public:
  SparseStream(std::string start, std::int64_t size,
               std::function<char(std::int64_t offset)> byteAt = nullptr)
      : start_(std::move(start)), size_(size), byteAt_(std::move(byteAt)) {}

  std::int64_t Read(void* buffer, std::int64_t count) override {
    if (position_ < 0) return 0;
    const std::int64_t copied = std::clamp<std::int64_t>(size_ - position_, 0, count);
    auto* out = static_cast<char*>(buffer);
    const std::int64_t fromStart =
        std::clamp<std::int64_t>(std::int64_t(start_.size()) - position_, 0, copied);
    if (fromStart > 0) std::memcpy(out, start_.data() + position_, size_t(fromStart));
    if (byteAt_) {
      for (std::int64_t i = fromStart; i < copied; ++i) out[i] = byteAt_(position_ + i);
    } else if (copied > fromStart) {
      std::memset(out + fromStart, 0, size_t(copied - fromStart));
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
