/*
 * Makes small pictures in memory, each returned as the bytes of a whole file. The JPEGs are fixed
 * byte arrays; the other formats are written field by field with helpers that append little-endian
 * numbers, so the order of the calls is the file's layout. Sizes and offsets stated in the headers
 * must agree with the parts appended later, so a change to a picture's dimensions or records has
 * to be carried into them.
 */
#include "TestImages.h"

#include <cstdint>
#include <initializer_list>

namespace {

void le16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void le32(std::string& out, std::uint32_t value) {
  // The low half goes first: 0x464D4520 is stored as 20 45 4D 46, which reads " EMF".
  le16(out, value & 0xFFFF);
  le16(out, value >> 16);
}

void le32s(std::string& out, std::initializer_list<std::uint32_t> values) {
  for (const std::uint32_t value : values) le32(out, value);
}

// A BITMAPINFOHEADER for 24 or 32 bits per pixel, uncompressed.
void dibHeader(std::string& out, int width, int height, int bitsPerPixel, int imageSize) {
  // 40 is the header's own size. A positive height means that rows are stored from the bottom up.
  le32s(out, {40, std::uint32_t(width), std::uint32_t(height)});
  le16(out, 1);
  le16(out, std::uint32_t(bitsPerPixel));
  // No compression, the size of the pixel data, 2835 pixels per metre both ways (72 per inch), and
  // no palette counts.
  le32s(out, {0, std::uint32_t(imageSize), 2835, 2835, 0, 0});
}

}  // namespace

std::string TinyColourJpeg() {
  static const char bytes[] =
      "\xFF\xD8\xFF\xE0\x00\x10\x4A\x46\x49\x46\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xFF\xDB\x00"
      "\x43"
      "\x00\x10\x0B\x0C\x0E\x0C\x0A\x10\x0E\x0D\x0E\x12\x11\x10\x13\x18\x28\x1A\x18\x16\x16\x18\x31"
      "\x23"
      "\x25\x1D\x28\x3A\x33\x3D\x3C\x39\x33\x38\x37\x40\x48\x5C\x4E\x40\x44\x57\x45\x37\x38\x50\x6D"
      "\x51"
      "\x57\x5F\x62\x67\x68\x67\x3E\x4D\x71\x79\x70\x64\x78\x5C\x65\x67\x63\xFF\xDB\x00\x43\x01\x11"
      "\x12"
      "\x12\x18\x15\x18\x2F\x1A\x1A\x2F\x63\x42\x38\x42\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63"
      "\x63"
      "\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63"
      "\x63"
      "\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\xFF\xC0\x00\x11\x08\x00\x04\x00\x06"
      "\x03"
      "\x01\x22\x00\x02\x11\x01\x03\x11\x01\xFF\xC4\x00\x15\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00"
      "\x00"
      "\x00\x00\x00\x00\x00\x00\x00\x05\xFF\xC4\x00\x19\x10\x01\x00\x02\x03\x00\x00\x00\x00\x00\x00"
      "\x00"
      "\x00\x00\x00\x00\x00\x00\x01\x03\x45\x82\xB3\xFF\xC4\x00\x14\x01\x01\x00\x00\x00\x00\x00\x00"
      "\x00"
      "\x00\x00\x00\x00\x00\x00\x00\x00\x03\xFF\xC4\x00\x1B\x11\x00\x01\x04\x03\x00\x00\x00\x00\x00"
      "\x00"
      "\x00\x00\x00\x00\x00\x00\x01\x00\x03\x31\x71\x02\xB1\xC1\xFF\xDA\x00\x0C\x03\x01\x00\x02\x11"
      "\x03"
      "\x11\x00\x3F\x00\x9D\x89\xDA\x9E\x72\x01\xDB\x9C\xAF\x81\x0B\xB2\x28\x69\x7F\xFF\xD9";
  // The data contains zero bytes, so the length is passed explicitly; the 1 taken off is the
  // literal's terminator.
  return std::string(bytes, sizeof bytes - 1);
}

std::string TinyGreyJpeg() {
  static const char bytes[] =
      "\xFF\xD8\xFF\xE0\x00\x10\x4A\x46\x49\x46\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xFF\xDB\x00"
      "\x43"
      "\x00\x10\x0B\x0C\x0E\x0C\x0A\x10\x0E\x0D\x0E\x12\x11\x10\x13\x18\x28\x1A\x18\x16\x16\x18\x31"
      "\x23"
      "\x25\x1D\x28\x3A\x33\x3D\x3C\x39\x33\x38\x37\x40\x48\x5C\x4E\x40\x44\x57\x45\x37\x38\x50\x6D"
      "\x51"
      "\x57\x5F\x62\x67\x68\x67\x3E\x4D\x71\x79\x70\x64\x78\x5C\x65\x67\x63\xFF\xC0\x00\x0B\x08\x00"
      "\x03"
      "\x00\x05\x01\x01\x11\x00\xFF\xC4\x00\x14\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
      "\x00"
      "\x00\x00\x00\x04\xFF\xC4\x00\x18\x10\x00\x02\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
      "\x00"
      "\x00\x00\x01\x06\x35\x81\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00\x14\x6A\xB9\x61\xFF\xD9";
  return std::string(bytes, sizeof bytes - 1);
}

std::string TinyBitmap() {
  // Rows of 3 pixels take 9 bytes, padded to 12.
  const int imageSize = 2 * 12;
  std::string out = "BM";
  // The file size is 14 + 40 + 24 = 78 bytes, and the pixels start at offset 54, right after the
  // two headers.
  le32s(out, {std::uint32_t(14 + 40 + imageSize), 0, 14 + 40});
  dibHeader(out, 3, 2, 24, imageSize);
  for (int row = 0; row < 2; ++row) {
    // Each pixel is stored blue, green, red, so the first has red 0x30. Both rows are the same, so
    // their order does not show.
    out += std::string("\x10\x20\x30\x40\x50\x60\x70\x80\x90", 9);
    out += std::string(3, '\0');
  }
  return out;
}

std::string TinyIcon() {
  const int pixels = 2 * 2 * 4;
  const int mask = 2 * 4;  // rows of the 1-bit mask padded to 32 bits
  // 40 + 16 + 8 = 64 bytes: the header, the four pixels and the mask.
  const int imageSize = 40 + pixels + mask;
  std::string out;
  le16(out, 0);
  le16(out, 1);                               // an icon
  le16(out, 1);                               // one image
  out += std::string("\x02\x02\x00\x00", 4);  // 2 x 2, no palette
  le16(out, 1);
  le16(out, 32);
  // The image's size and its offset, 22: the 6-byte directory header plus one 16-byte entry.
  le32s(out, {std::uint32_t(imageSize), 6 + 16});
  dibHeader(out, 2, 4, 32, pixels + mask);  // the height counts image and mask
  // Blue, green, red and an alpha of 255, so all four pixels are opaque.
  for (int i = 0; i < 4; ++i) out += std::string("\x20\x40\x60\xFF", 4);
  // Zero mask bits also mean opaque, in agreement with the alpha.
  out += std::string(mask, '\0');
  return out;
}

std::string TinyEnhancedMetafile() {
  std::string out;
  le32s(out, {1, 88});                         // header record: type, size
  // The bounds include their last pixel, so 0 to 95 is 96 pixels and 0 to 47 is 48.
  le32s(out, {0, 0, 95, 47});                  // bounds in pixels
  // 2540 hundredths of a millimetre are one inch, and 1270 half an inch.
  le32s(out, {0, 0, 2540, 1270});              // frame in 0.01 mm
  le32s(out, {0x464D4520, 0x10000});           // signature, version
  // The total covers the 88-byte header record and the 20-byte end record, which are the two
  // records counted.
  le32s(out, {88 + 20, 2});                    // bytes, records
  le16(out, 1);                                // handles
  le16(out, 0);                                // reserved
  le32s(out, {0, 0, 0, 1024, 768, 320, 240});  // description, palette, device and its size in mm
  // The end record repeats its size, 20, as its last field; it has no palette entries.
  le32s(out, {14, 20, 0, 16, 20});             // end record
  return out;
}

std::string TinyWindowsMetafile() {
  std::string placeable;
  le32(placeable, 0x9AC6CDD7);
  le16(placeable, 0);                                                        // handle
  // At 1440 units per inch, 1440 x 720 units make 1 x 0.5 inch.
  for (const std::uint32_t edge : {0, 0, 1440, 720}) le16(placeable, edge);  // box in twips
  le16(placeable, 1440);                                                     // units per inch
  le32(placeable, 0);
  // The checksum is the XOR of the ten 16-bit words before it. The two 1440s cancel out, leaving
  // 0xCDD7 ^ 0x9AC6 ^ 0x02D0 = 0x55C1.
  std::uint16_t checksum = 0;
  for (size_t i = 0; i < placeable.size(); i += 2) {
    // The casts to unsigned char keep bytes of 0x80 and more from being sign-extended and spoiling
    // the upper bits.
    checksum ^= static_cast<std::uint16_t>(static_cast<unsigned char>(placeable[i]) |
                                           static_cast<unsigned char>(placeable[i + 1]) << 8);
  }
  le16(placeable, checksum);
  std::string out = placeable;
  le16(out, 1);  // in memory
  le16(out, 9);  // header words
  le16(out, 0x0300);
  // 12 words, or 24 bytes: the 9-word header and the 3-word end record. The placeable header in
  // front is not counted.
  le32(out, 9 + 3);  // size in words
  le16(out, 0);      // objects
  le32(out, 3);      // largest record
  le16(out, 0);
  // The record is its size in words, 3, followed by function number 0; being the only record, it
  // is also the largest.
  le32(out, 3);  // end record
  le16(out, 0);
  return out;
}
