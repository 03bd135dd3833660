/*
 * Assembles ID3v2 tags as plain byte strings, from the inside out: text becomes a frame's content,
 * frames are appended to a body, and build() puts the ten-byte header in front. The setters only
 * record state and return the builder for chaining, so sizes and unsynchronisation are worked out
 * at build() and not as the parts arrive. Values are not checked, which lets a tag state a wrong
 * size or carry broken bytes.
 */
#include "Id3TagBuilder.h"

std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (const int value : values) out.push_back(static_cast<char>(value));
  return out;
}

std::string bigEndian32(std::uint32_t value) {
  return bytes(
      {int(value >> 24), int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF)});
}

// Bits above the 28th are dropped. 300 gives 00 00 02 2C, since 300 = 2 x 128 + 44.
std::string synchsafe32(std::uint32_t value) {
  return bytes({int((value >> 21) & 0x7F), int((value >> 14) & 0x7F), int((value >> 7) & 0x7F),
                int(value & 0x7F)});
}

std::string utf16(const std::u16string& text, bool bigEndian) {
  std::string out = bigEndian ? bytes({0xFE, 0xFF}) : bytes({0xFF, 0xFE});
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    out += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return out;
}

std::string frameStating(const std::string& id, std::uint32_t size, const std::string& content) {
  // The ID is cut or filled to exactly four bytes, so the flags are at offsets 8 and 9, where
  // frame() overwrites the two zero bytes.
  std::string paddedId = id.substr(0, 4);
  paddedId.resize(4, '\0');
  return paddedId + bigEndian32(size) + std::string(2, '\0') + content;
}

std::string frame(const std::string& id, const std::string& content, std::uint16_t flags) {
  std::string out = frameStating(id, static_cast<std::uint32_t>(content.size()), content);
  out[8] = static_cast<char>(flags >> 8);
  out[9] = static_cast<char>(flags & 0xFF);
  return out;
}

std::string latin1Frame(const std::string& id, const std::string& text) {
  return frame(id, std::string(1, '\0') + text);
}

std::string utf16Frame(const std::string& id, const std::u16string& text) {
  return frame(id, "\x01" + utf16(text));
}

std::string unsynchronised(const std::string& data) {
  std::string out;
  for (size_t i = 0; i < data.size(); ++i) {
    out.push_back(data[i]);
    const auto byte = static_cast<unsigned char>(data[i]);
    const bool last = i + 1 == data.size();
    // FF E0 becomes FF 00 E0 and FF 00 becomes FF 00 00, while FF 41 stays as it is. The test for
    // the last byte comes first, so data[i + 1] is read only when it exists.
    if (byte == 0xFF &&
        (last || static_cast<unsigned char>(data[i + 1]) >= 0xE0 || data[i + 1] == '\0')) {
      out.push_back('\0');
    }
  }
  return out;
}

Id3TagBuilder& Id3TagBuilder::version(int major, int revision) {
  major_ = major;
  revision_ = revision;
  return *this;
}

Id3TagBuilder& Id3TagBuilder::flags(int flagByte) {
  flags_ = flagByte;
  return *this;
}

Id3TagBuilder& Id3TagBuilder::add(const std::string& body) {
  body_ += body;
  return *this;
}

Id3TagBuilder& Id3TagBuilder::padding(size_t count) { return add(std::string(count, '\0')); }

Id3TagBuilder& Id3TagBuilder::statedSize(std::uint32_t size) {
  sizeStated_ = true;
  statedSize_ = size;
  return *this;
}

Id3TagBuilder& Id3TagBuilder::unsynchronise() {
  unsynchronise_ = true;
  // The bit is added to the flags set so far. A later flags() replaces the whole byte, so it has
  // to come before this call for the bit to stay.
  flags_ |= 0x80;
  return *this;
}

std::string Id3TagBuilder::build() const {
  const std::string stored = unsynchronise_ ? unsynchronised(body_) : body_;
  // The size is taken after unsynchronisation, so the added zero bytes count, but the ten header
  // bytes do not.
  const auto size = sizeStated_ ? statedSize_ : static_cast<std::uint32_t>(stored.size());
  return "ID3" + bytes({major_, revision_, flags_}) + synchsafe32(size) + stored;
}
