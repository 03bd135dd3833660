/*
 * Serves TagLib's reads from a TStream at a position kept here; a seek reaches the stream only
 * with the next read.
 */
#include "media/TagLibStream.h"

#include <algorithm>

TTagLibStream::TTagLibStream(TStream& stream, std::string name, std::int64_t budget)
    : stream_(stream), name_(std::move(name)), left_(budget) {}

TagLib::ByteVector TTagLibStream::readBlock(unsigned long length) {
  const std::int64_t wanted = std::min<std::int64_t>(std::int64_t(length), left_);
  if (wanted <= 0 || stream_.Seek(position_, soBeginning) != position_) return {};
  TagLib::ByteVector bytes(static_cast<unsigned int>(wanted), '\0');
  const std::int64_t got = std::max<std::int64_t>(stream_.Read(bytes.data(), wanted), 0);
  bytes.resize(static_cast<unsigned int>(got));
  // Charges the bytes asked for, not those got: 100 read of 1024 wanted still cost 1024.
  left_ -= wanted;
  position_ += got;
  return bytes;
}

void TTagLibStream::seek(long offset, Position from) {
  const std::int64_t base = from == Beginning ? 0 : from == Current ? position_ : stream_.Size();
  // Seeking 128 back from the end of 100 bytes gives 0, not -28.
  position_ = std::max<std::int64_t>(base + offset, 0);
}
