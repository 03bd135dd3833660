// Arbitrary file contents through the MPEG frame reader that measures MP3 lengths: it must never
// fail, and a length it gives is never negative. Each input is also read as the start of a 2 GB
// stream of zero bytes (a sparse file), of which the reader may read only a few megabytes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "media/MpegAudioLength.h"

namespace {

// The input, then zero bytes up to size; counts what is read.
class PaddedStream : public TStream {
 public:
  PaddedStream(const std::uint8_t* data, std::int64_t dataSize, std::int64_t size)
      : data_(data), dataSize_(dataSize), size_(size) {}

  std::int64_t Read(void* buffer, std::int64_t count) override {
    const std::int64_t copied = std::clamp<std::int64_t>(size_ - position_, 0, count);
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::memset(out, 0, static_cast<size_t>(copied));
    if (position_ >= 0 && position_ < dataSize_)
      std::memcpy(out, data_ + position_,
                  static_cast<size_t>(std::min(copied, dataSize_ - position_)));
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
  const std::uint8_t* data_;
  std::int64_t dataSize_;
  std::int64_t size_;
  std::int64_t position_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto length = static_cast<std::int64_t>(size);
  PaddedStream exact(data, length, length);
  const std::optional<int> measured = MpegAudioLengthMs(exact);
  if (measured && *measured < 0) std::abort();

  PaddedStream sparse(data, length, std::int64_t(2) << 30);
  const std::optional<int> padded = MpegAudioLengthMs(sparse);
  if (padded && *padded < 0) std::abort();
  if (sparse.bytesRead > (std::int64_t(70) << 20)) std::abort();
  return 0;
}
