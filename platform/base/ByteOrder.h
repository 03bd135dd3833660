#pragma once

// Unsigned integers read from bytes stored in either order, as file formats and messages hold
// them. The caller makes sure that sizeof(Unsigned) bytes are there.

#include <cstddef>
#include <cstdint>

template <typename Unsigned>
Unsigned ReadLittleEndian(const void* bytes) {
  const auto* in = static_cast<const std::uint8_t*>(bytes);
  Unsigned value = 0;
  for (std::size_t i = sizeof(Unsigned); i-- > 0;) value = Unsigned(value << 8 | in[i]);
  return value;
}

template <typename Unsigned>
Unsigned ReadBigEndian(const void* bytes) {
  const auto* in = static_cast<const std::uint8_t*>(bytes);
  Unsigned value = 0;
  for (std::size_t i = 0; i < sizeof(Unsigned); ++i) value = Unsigned(value << 8 | in[i]);
  return value;
}
