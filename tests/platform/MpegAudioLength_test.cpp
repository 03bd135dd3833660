#include "media/MpegAudioLength.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "SparseStream.h"

namespace {

// Layer III frames without CRC: the second header byte (sync, version, layer), the sample rate of
// rate index 0, the samples of a frame and the bit rates of indexes 1 to 14.
struct FrameKind {
  std::uint8_t versionByte;
  int sampleRate;
  int samples;
  int bitratesKbps[14];
};
constexpr FrameKind kMpeg1{
    0xFB, 44100, 1152, {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}};
constexpr FrameKind kMpeg2{
    0xF3, 22050, 576, {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};
constexpr FrameKind kMpeg25{
    0xE3, 11025, 576, {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};

// One unpadded frame of the kind and bit rate, mono or stereo: samples / 8 x bit rate / sample
// rate bytes, the bytes after the header zero.
std::string frame(int kbps, const FrameKind& kind = kMpeg1, bool mono = true) {
  const int* rates = kind.bitratesKbps;
  const int index = int(std::find(rates, rates + 14, kbps) - rates) + 1;
  std::string bytes(size_t(kind.samples / 8 * 1000 * kbps / kind.sampleRate), '\0');
  bytes[0] = char(0xFF);
  bytes[1] = char(kind.versionByte);
  bytes[2] = char(index << 4);          // rate index 0, no padding
  bytes[3] = char(mono ? 0xC4 : 0x04);  // mono or stereo, original
  return bytes;
}

std::string frames(int count, int kbps, const FrameKind& kind = kMpeg1, bool mono = true) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += frame(kbps, kind, mono);
  return bytes;
}

// A frame whose side information (MPEG-1: 17 bytes mono, 32 stereo; MPEG-2 and 2.5: 9 and 17) is
// followed by a header: "Xing" with the frame count, or "VBRI" (at its fixed place) with it.
std::string headerFrame(const char* header, std::uint32_t count, int kbps = 128,
                        const FrameKind& kind = kMpeg1, bool mono = true) {
  std::string bytes = frame(kbps, kind, mono);
  const bool xing = std::strcmp(header, "Xing") == 0;
  const size_t sideInfo = kind.samples == 1152 ? (mono ? 17 : 32) : (mono ? 9 : 17);
  const size_t at = xing ? 4 + sideInfo : 36;
  bytes.replace(at, 4, header);
  const size_t countAt = xing ? at + 8 : at + 14;
  if (xing) bytes[at + 7] = 1;  // flags: the frame count is given
  for (int i = 0; i < 4; ++i) bytes[countAt + i] = char(count >> (24 - 8 * i));
  return bytes;
}

// An ID3v2.3 tag holding body, or an ID3v2.4 tag with a footer after it.
std::string id3v2(const std::string& body, bool footer = false) {
  // Version, revision and flags (0x10: a footer follows).
  const std::string version(footer ? "\x04\x00\x10" : "\x03\x00\x00", 3);
  std::string size;
  for (int shift : {21, 14, 7, 0}) size += char((body.size() >> shift) & 0x7F);
  std::string bytes = "ID3" + version + size + body;
  if (footer) bytes += "3DI" + version + size;
  return bytes;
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
      {"behind ID3v2 tags",
       id3v2(std::string(3000, 'x')) + id3v2(std::string(20, 'x')) + frames(10, 128), 261, 1},
      // The second tag's bytes look like frames: read as audio, they would add 78 ms.
      {"behind an ID3v2.4 tag with a footer and a second tag",
       id3v2(std::string(3000, 'x'), true) + id3v2(frames(3, 320)) + frames(10, 128), 261, 1},
      {"junk before the first frame", std::string(1000, 'j') + frames(10, 128), 261, 1},
      {"ID3v1 and APEv2 tags after the frames", frames(1000, 128) + apeFooter + id3v1, 26062, 1},
      {"Xing frame count", headerFrame("Xing", 5000) + frames(10, 128), 130612, 1},
      {"VBRI frame count", headerFrame("VBRI", 5000) + frames(10, 128), 130612, 1},
      // MPEG-2 at 22.05 kHz and MPEG-2.5 at 11.025 kHz: 576 samples a frame, 208 bytes at 64
      // and 32 kbit/s, the Xing header after the shorter side information.
      {"MPEG-2: ten frames", frames(10, 64, kMpeg2), 261, 1},
      {"MPEG-2: constant bit rate", frames(1000, 64, kMpeg2), 26000, 1},
      {"MPEG-2: Xing frame count", headerFrame("Xing", 5000, 64, kMpeg2) + frames(10, 64, kMpeg2),
       130612, 1},
      {"MPEG-2.5: ten frames", frames(10, 32, kMpeg25), 522, 1},
      {"MPEG-2.5: constant bit rate", frames(1000, 32, kMpeg25), 52000, 1},
      {"MPEG-2.5 stereo: Xing frame count",
       headerFrame("Xing", 5000, 32, kMpeg25, false) + frames(10, 32, kMpeg25, false), 261224, 1},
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
