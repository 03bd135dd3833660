/*
 * Takes size and kind from the first bytes of a metafile. One read of up to 88 bytes serves both
 * formats: the EMF test comes first, and what fails it must pass as a placeable WMF. The members
 * are set only after a format's last check, so an error leaves them unchanged.
 */
#include "graphics/Metafile.h"

#include <algorithm>
#include <cstdint>

#include "base/ByteOrder.h"
#include "base/Exceptions.h"
#include "base/Streams.h"

namespace {

// The fixed part of an EMF header record and of a placeable WMF header with the metafile header
// after it.
constexpr int kEmfHeaderSize = 88;
constexpr int kWmfHeadersSize = 22 + 18;
constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;

std::uint32_t le32(const std::uint8_t* bytes) { return ReadLittleEndian<std::uint32_t>(bytes); }

std::uint16_t le16(const std::uint8_t* bytes) { return ReadLittleEndian<std::uint16_t>(bytes); }

// Widened to 64 bits so that the difference of two edges, and its product with 96, cannot
// overflow.
std::int64_t signed32(const std::uint8_t* bytes) { return static_cast<std::int32_t>(le32(bytes)); }

std::int64_t signed16(const std::uint8_t* bytes) { return static_cast<std::int16_t>(le16(bytes)); }

// Swapped edges give a negative size and so 0; the upper bound keeps the cast within int.
int clampedSize(std::int64_t size) {
  return static_cast<int>(std::clamp<std::int64_t>(size, 0, 1 << 30));
}

[[noreturn]] void invalid() { throw EInvalidGraphic("Metafile is not valid"); }

}  // namespace

void TMetafile::LoadFromStream(TStream& stream) {
  std::uint8_t header[kEmfHeaderSize] = {};
  const std::int64_t got = stream.Read(header, sizeof header);
  if (got >= kEmfHeaderSize && le32(header) == 1 && le32(header + 40) == kEmfSignature) {
    const std::uint32_t recordSize = le32(header + 4);
    const std::uint32_t fileSize = le32(header + 48);
    if (recordSize < kEmfHeaderSize || fileSize < recordSize) invalid();
    // The frame rectangle is in hundredths of a millimetre.
    width_ = clampedSize((signed32(header + 32) - signed32(header + 24)) * 96 / 2540);
    // 2540 hundredths of a millimetre make an inch: edges 0 and 5080 give 5080 * 96 / 2540 = 192
    // pixels.
    height_ = clampedSize((signed32(header + 36) - signed32(header + 28)) * 96 / 2540);
    enhanced_ = true;
    return;
  }
  // A WMF may be shorter than an EMF header, so 40 bytes are enough here.
  if (got < kWmfHeadersSize || le32(header) != kPlaceableKey) invalid();
  std::uint16_t checksum = 0;
  for (int word = 0; word < 10; ++word) checksum ^= le16(header + 2 * word);
  const std::uint16_t unitsPerInch = le16(header + 14);
  const std::uint16_t type = le16(header + 22);
  const std::uint16_t headerWords = le16(header + 24);
  if (checksum != le16(header + 20) || unitsPerInch == 0 || (type != 1 && type != 2) ||
      headerWords != 9) {
    invalid();
  }
  width_ = clampedSize((signed16(header + 10) - signed16(header + 6)) * 96 / unitsPerInch);
  height_ = clampedSize((signed16(header + 12) - signed16(header + 8)) * 96 / unitsPerInch);
  enhanced_ = false;
}
