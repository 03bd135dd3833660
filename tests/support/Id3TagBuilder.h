#pragma once

// ID3v2 tag bytes for tests, built field by field: the builder computes the synchsafe tag size
// and every frame's size, and can store the body unsynchronised.

#include <cstdint>
#include <initializer_list>
#include <string>

// The bytes of the values, each 0..255.
std::string bytes(std::initializer_list<int> values);
// value as 4 bytes, most significant first.
std::string bigEndian32(std::uint32_t value);
// value (below 2^28) as 4 synchsafe bytes: 7 bits each, most significant first.
std::string synchsafe32(std::uint32_t value);

// A UTF-16 text with its byte-order mark, little-endian unless bigEndian, without terminator.
std::string utf16(const std::u16string& text, bool bigEndian = false);

// A frame: the ID (padded with zero bytes to 4), the content's size big-endian, the flags and the
// content.
std::string frame(const std::string& id, const std::string& content, std::uint16_t flags = 0);
// A frame header that states size, followed by content, whatever its length.
std::string frameStating(const std::string& id, std::uint32_t size, const std::string& content);
// A text frame with encoding $00 and the 8-bit text (no terminator).
std::string latin1Frame(const std::string& id, const std::string& text);
// A text frame with encoding $01 and the UTF-16 text (no terminator).
std::string utf16Frame(const std::string& id, const std::u16string& text);

// The stored form of bytes under unsynchronisation: a $00 after every $FF that is followed by
// $00 or a byte of $E0 or more, or that ends the bytes.
std::string unsynchronised(const std::string& bytes);

class Id3TagBuilder {
 public:
  // A tag of version 2.3.0 with no flags.
  Id3TagBuilder() = default;

  Id3TagBuilder& version(int major, int revision);
  // The header's flag byte (bit 7 unsynchronisation, 6 extended header, 5 experimental).
  Id3TagBuilder& flags(int flagByte);
  // Appends bytes to the body: frames, padding, an extended header, broken bytes.
  Id3TagBuilder& add(const std::string& body);
  Id3TagBuilder& padding(size_t count);
  // States size in the header instead of the body's (stored) size.
  Id3TagBuilder& statedSize(std::uint32_t size);
  // Stores the body unsynchronised and sets the flag.
  Id3TagBuilder& unsynchronise();

  // The header followed by the body as stored.
  std::string build() const;

 private:
  int major_ = 3;
  int revision_ = 0;
  int flags_ = 0;
  bool unsynchronise_ = false;
  bool sizeStated_ = false;
  std::uint32_t statedSize_ = 0;
  std::string body_;
};
