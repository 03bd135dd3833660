#pragma once

// Unsigned integers read from and written as bytes stored in either order, as file formats and
// messages hold them. Readers: the caller makes sure that sizeof(Unsigned) bytes are there.

#include <cstddef>
#include <cstdint>
#include <string>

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

// Appends the count lowest bytes of value, lowest first.
inline void AppendLittleEndian(std::string& bytes, std::uint64_t value, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}
