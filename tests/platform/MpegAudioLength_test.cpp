#include "media/MpegAudioLength.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "SparseStream.h"

namespace {

// One MPEG-1 layer III frame at 44.1 kHz, mono, of the bit rate, padded or not: 1,152 samples,
// 144 x bit rate / sample rate bytes, the bytes after the header zero.
std::string frame(int kbps, bool padding = false) {
  static const int kIndexes[][2] = {{32, 1},   {40, 2},   {48, 3},   {56, 4},  {64, 5},
                                    {80, 6},   {96, 7},   {112, 8},  {128, 9}, {160, 10},
                                    {192, 11}, {224, 12}, {256, 13}, {320, 14}};
  int index = 0;
  for (const auto& entry : kIndexes)
    if (entry[0] == kbps) index = entry[1];
  std::string bytes(size_t(144000 * kbps / 44100 + (padding ? 1 : 0)), '\0');
  bytes[0] = char(0xFF);
  bytes[1] = char(0xFB);                               // MPEG-1, layer III, no CRC
  bytes[2] = char(index << 4 | (padding ? 0x02 : 0));  // 44.1 kHz
  bytes[3] = char(0xC4);                               // mono
  return bytes;
}

std::string frames(int count, int kbps) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += frame(kbps);
  return bytes;
}

// A frame of 128 kbit/s whose side information is followed by a header: "Xing" with the frame
// count, or "VBRI" (at its fixed place) with it.
std::string headerFrame(const char* kind, std::uint32_t count) {
  std::string bytes = frame(128);
  const bool xing = std::strcmp(kind, "Xing") == 0;
  const size_t at = xing ? 4 + 17 : 36;
  bytes.replace(at, 4, kind);
  const size_t countAt = xing ? at + 8 : at + 14;
  if (xing) bytes[at + 7] = 1;  // flags: the frame count is given
  for (int i = 0; i < 4; ++i) bytes[countAt + i] = char(count >> (24 - 8 * i));
  return bytes;
}

// An ID3v2.3 tag of size bytes after its header.
std::string id3v2(int size) {
  std::string bytes = "ID3\x03";
  bytes += std::string(2, '\0');
  for (int shift : {21, 14, 7, 0}) bytes += char((size >> shift) & 0x7F);
  return bytes + std::string(size_t(size), 'x');
}

std::optional<int> lengthOf(const std::string& bytes) {
  TMemoryStream stream;
  stream.Write(bytes.data(), std::int64_t(bytes.size()));
  return MpegAudioLengthMs(stream);
}

}  // namespace

// Lengths from the frame headers: counted frames, a constant bit rate measured from the bytes, the
// frame count of a Xing or VBRI header, a variable bit rate without a header counted frame by frame
// (where the bytes at the first frame's rate would give far less), and tags and junk around the
// frames left out.
TEST(MpegAudioLength, MeasuresFromTheFrames) {
  const std::string id3v1 = "TAG" + std::string(125, 'v');
  // An APEv2 footer: version, size 32 (the footer alone), items, flags, reserved.
  const std::string apeFooter = std::string("APETAGEX") + std::string(4, '\0') +
                                std::string("\x20\x00\x00\x00", 4) + std::string(16, '\0');
  const struct {
    const char* what;
    std::string bytes;
    int lengthMs;
    int toleranceMs;
  } cases[] = {
      {"ten frames", frames(10, 128), 261, 1},
      {"one frame", frame(128), 26, 1},
      // 1,000 frames of 417 bytes at 128 kbit/s: 417,000 x 8 / 128.
      {"constant bit rate", frames(1000, 128), 26062, 1},
      {"behind ID3v2 tags", id3v2(3000) + id3v2(20) + frames(10, 128), 261, 1},
      {"junk before the first frame", std::string(1000, 'j') + frames(10, 128), 261, 1},
      {"ID3v1 and APEv2 tags after the frames", frames(1000, 128) + apeFooter + id3v1, 26062, 1},
      {"Xing frame count", headerFrame("Xing", 5000) + frames(10, 128), 130612, 1},
      {"VBRI frame count", headerFrame("VBRI", 5000) + frames(10, 128), 130612, 1},
      // At 320 kbit/s the 1,600 frames' bytes would give 10.8 s.
      {"variable bit rate without a header", frames(100, 320) + frames(1500, 32), 41796, 30},
      {"bit rate changing late", frames(1000, 128) + frames(1000, 320), 52245, 30},
      {"bit rate changing in the middle only",
       frames(200, 128) + frames(1000, 320) + frames(200, 128), 36571, 30},
  };
  for (const auto& c : cases) {
    const std::optional<int> length = lengthOf(c.bytes);
    ASSERT_TRUE(length.has_value()) << c.what;
    EXPECT_NEAR(*length, c.lengthMs, c.toleranceMs) << c.what;
  }
}

// Bytes that hold no MPEG audio near their start give no length: text, a first frame more than a
// megabyte into the stream, frames of the free format, a lone frame header.
TEST(MpegAudioLength, NoLengthWithoutFramesNearTheStart) {
  std::string freeFormat = frames(10, 128);
  for (size_t at = 0; at < freeFormat.size(); at += frame(128).size()) freeFormat[at + 2] = 0;
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"text", std::string(5000, 't')},
      {"far in", std::string((1 << 20) + 10, '\0') + frames(10, 128)},
      {"free format", freeFormat},
      {"lone header", frame(128).substr(0, 4) + std::string(40, 'q')},
  };
  for (const auto& c : cases) EXPECT_FALSE(lengthOf(c.bytes).has_value()) << c.what;
}

// Whatever a stream of 2 GB holds, the reading stops early: all zeros (a sparse file) are searched
// for a first frame for one megabyte only; a second of frames followed by zeros is counted to where
// the frames end; frames of one bit rate throughout are measured from a few places.
TEST(MpegAudioLength, ReadsLittleOfAHugeStream) {
  constexpr std::int64_t kTwoGigabytes = std::int64_t(2) << 30;
  SparseStream zeros("", kTwoGigabytes);
  EXPECT_FALSE(MpegAudioLengthMs(zeros).has_value());
  EXPECT_LE(zeros.bytesRead, 2 << 20);

  SparseStream shortThenZeros(frames(40, 128), kTwoGigabytes);
  EXPECT_EQ(MpegAudioLengthMs(shortThenZeros), 1045);
  EXPECT_LE(shortThenZeros.bytesRead, 2 << 20);

  // Frames of 417 bytes at 128 kbit/s from end to end.
  const std::int64_t wholeFrames = kTwoGigabytes / 417 * 417;
  const std::string one = frame(128);
  SparseStream repeating("", wholeFrames,
                         [&](std::int64_t offset) { return one[size_t(offset % 417)]; });
  EXPECT_NEAR(*MpegAudioLengthMs(repeating), double(wholeFrames) * 8 / 128, 1);
  EXPECT_LE(repeating.bytesRead, 1 << 20);
}
