#include "media/MpegAudioLength.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>

#include "base/ByteOrder.h"

namespace {

using Bytes = const std::uint8_t*;

constexpr std::int64_t kFirstFrameSearch = 1 << 20;  // after the ID3v2 tags
constexpr std::int64_t kProbeSearch = 8 << 10;       // at each place a frame is looked for
constexpr std::int64_t kTailBytes = 64 << 10;        // the end of a stream of constant bit rate
constexpr std::int64_t kMaxCountedBytes = 64 << 20;  // frames counted one by one
constexpr std::int64_t kMaxBytesRead = kFirstFrameSearch + kMaxCountedBytes + (2 << 20);
constexpr std::int64_t kBufferBytes = 64 << 10;
constexpr int kLeadFrames = 64;  // frames counted from the first before the bit rate is judged
constexpr int kMaxId3v2Tags = 16;

constexpr int kBitratesKbps[2][3][15] = {
    // MPEG-1, layers I, II and III
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    // MPEG-2 and 2.5
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
};
constexpr int kMpeg1SampleRates[3] = {44100, 48000, 32000};

struct FrameHeader {
  int version = 0;  // 1 for MPEG-1, 2 for MPEG-2, 3 for MPEG-2.5
  int layer = 0;    // 1 to 3
  int bitrateKbps = 0;
  int sampleRate = 0;
  bool mono = false;
  int length = 0;   // bytes, the header's four included
  int samples = 0;  // per channel

  bool sameKind(const FrameHeader& other) const {
    return version == other.version && layer == other.layer && sampleRate == other.sampleRate;
  }
};

// The frame header in the four bytes, or nothing for anything that is not one (reserved values,
// the free format, the forbidden bit-rate index).
std::optional<FrameHeader> parseHeader(Bytes bytes) {
  if (bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0) return std::nullopt;
  const int versionBits = (bytes[1] >> 3) & 3;  // 0: 2.5, 1: reserved, 2: 2, 3: 1
  const int layerBits = (bytes[1] >> 1) & 3;    // 0: reserved, 1: III, 2: II, 3: I
  const int bitrateIndex = bytes[2] >> 4;
  const int rateIndex = (bytes[2] >> 2) & 3;
  if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 ||
      rateIndex == 3)
    return std::nullopt;
  FrameHeader header;
  header.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 3;
  header.layer = 4 - layerBits;
  const bool mpeg1 = header.version == 1;
  header.bitrateKbps = kBitratesKbps[mpeg1 ? 0 : 1][header.layer - 1][bitrateIndex];
  header.sampleRate = kMpeg1SampleRates[rateIndex] >> (header.version - 1);
  header.mono = (bytes[3] >> 6) == 3;
  const int padding = (bytes[2] >> 1) & 1;
  if (header.layer == 1) {
    header.samples = 384;
    header.length = (12000 * header.bitrateKbps / header.sampleRate + padding) * 4;
  } else {
    header.samples = header.layer == 3 && !mpeg1 ? 576 : 1152;
    header.length = header.samples / 8 * 1000 * header.bitrateKbps / header.sampleRate + padding;
  }
  return header;
}

// Random access to the stream through one buffer; reading ends for good once kMaxBytesRead bytes
// were read.
class Reader {
 public:
  explicit Reader(TStream& stream)
      : stream_(stream),
        size_(std::max<std::int64_t>(stream.Size(), 0)),
        buffer_(new std::uint8_t[kBufferBytes]) {
    // One read for both trailers (an APEv2 footer ends at most 128 bytes before the end), and
    // for a file that fits the buffer one read of all of it.
    fill(size_ <= kBufferBytes ? 0 : size_ - 128 - 32);
    audioEnd_ = size_;
    if (audioEnd_ >= 128 && startsWith(audioEnd_ - 128, "TAG")) audioEnd_ -= 128;
    if (const Bytes footer = audioEnd_ >= 32 ? at(audioEnd_ - 32, 32) : nullptr;
        footer && std::memcmp(footer, "APETAGEX", 8) == 0) {
      // The size counts the items and the footer; a header of 32 bytes may come before them.
      const std::int64_t items =
          ReadLittleEndian<std::uint32_t>(footer + 12) + ((footer[23] & 0x80) ? 32 : 0);
      if (items <= audioEnd_) audioEnd_ -= items;
    }
  }

  std::int64_t size() const { return size_; }
  // Where the frames end at the latest: before an ID3v1 trailer and an APEv2 tag at the end.
  std::int64_t audioEnd() const { return audioEnd_; }

  // The count bytes at offset (count at most a few dozen), or nullptr when they are not all in the
  // stream or cannot be read.
  Bytes at(std::int64_t offset, int count) {
    if (offset < 0 || count > size_ - offset) return nullptr;
    if (offset < start_ || offset + count > start_ + filled_) fill(offset);
    if (offset + count > start_ + filled_) return nullptr;
    return buffer_.get() + (offset - start_);
  }

  // The offset of the first byte 0xFF from from to last; -1 when there is none or the bytes cannot
  // be read.
  std::int64_t findSyncByte(std::int64_t from, std::int64_t last) {
    while (from <= last) {
      if (from < start_ || from >= start_ + filled_) {
        fill(from);
        if (filled_ == 0) return -1;
      }
      const std::int64_t end = std::min(last + 1, start_ + filled_);
      const std::uint8_t* begin = buffer_.get() + (from - start_);
      if (const void* hit = std::memchr(begin, 0xFF, size_t(end - from)))
        return from + (static_cast<const std::uint8_t*>(hit) - begin);
      from = end;
    }
    return -1;
  }

  bool startsWith(std::int64_t offset, const char* text) {
    const int length = int(std::strlen(text));
    const Bytes bytes = at(offset, length);
    return bytes && std::memcmp(bytes, text, size_t(length)) == 0;
  }

 private:
  void fill(std::int64_t offset) {
    start_ = offset;
    filled_ = 0;
    const std::int64_t wanted = std::min<std::int64_t>(kBufferBytes, size_ - offset);
    if (spent_ + wanted > kMaxBytesRead || stream_.Seek(offset, soBeginning) != offset) return;
    spent_ += wanted;
    filled_ = std::max<std::int64_t>(stream_.Read(buffer_.get(), wanted), 0);
  }

  TStream& stream_;
  const std::int64_t size_;
  std::int64_t audioEnd_ = 0;
  // Only the bytes read into it are ever looked at: it is not cleared first.
  const std::unique_ptr<std::uint8_t[]> buffer_;
  std::int64_t start_ = 0;
  std::int64_t filled_ = 0;
  std::int64_t spent_ = 0;
};

// Whether the frames end at offset: at the end of the audio (give or take a few stray bytes), or
// where a tag follows them.
bool endOfFrames(Reader& reader, std::int64_t offset) {
  if (offset > reader.audioEnd()) return false;
  return offset + 4 > reader.audioEnd() || reader.startsWith(offset, "TAG") ||
         reader.startsWith(offset, "APETAGEX") || reader.startsWith(offset, "LYRICSBEGIN");
}

std::int64_t afterId3v2Tags(Reader& reader) {
  std::int64_t offset = 0;
  for (int tag = 0; tag < kMaxId3v2Tags; ++tag) {
    const Bytes header = reader.at(offset, 10);
    if (!header || std::memcmp(header, "ID3", 3) != 0 ||
        ((header[6] | header[7] | header[8] | header[9]) & 0x80) != 0)
      break;
    const std::int64_t size =
        std::int64_t(header[6]) << 21 | header[7] << 14 | header[8] << 7 | header[9];
    const bool footer = (header[5] & 0x10) != 0;
    offset += 10 + size + (footer ? 10 : 0);
  }
  return offset;
}

struct FoundFrame {
  std::int64_t offset = 0;
  FrameHeader header;
};

// The first frame at or after from, within searchBytes, that is followed by a frame of its kind or
// by the end of the audio.
std::optional<FoundFrame> findFrame(Reader& reader, std::int64_t from, std::int64_t searchBytes) {
  const std::int64_t last = std::min(from + searchBytes, reader.audioEnd() - 4);
  for (std::int64_t offset = std::max<std::int64_t>(from, 0); offset <= last; ++offset) {
    offset = reader.findSyncByte(offset, last);
    const Bytes bytes = offset >= 0 ? reader.at(offset, 4) : nullptr;
    if (!bytes) return std::nullopt;
    const std::optional<FrameHeader> header = parseHeader(bytes);
    if (!header) continue;
    const std::int64_t next = offset + header->length;
    const Bytes following = reader.at(next, 4);
    const std::optional<FrameHeader> nextHeader = following ? parseHeader(following) : std::nullopt;
    if ((nextHeader && nextHeader->sameKind(*header)) || endOfFrames(reader, next))
      return FoundFrame{offset, *header};
  }
  return std::nullopt;
}

// The frame count that a Xing or VBRI header in the first frame gives; nothing without one.
std::optional<std::int64_t> headerFrameCount(Reader& reader, const FoundFrame& first) {
  const FrameHeader& header = first.header;
  const int sideInfo = header.version == 1 ? (header.mono ? 17 : 32) : (header.mono ? 9 : 17);
  const std::int64_t xing = first.offset + 4 + sideInfo;
  if (header.layer == 3 && xing + 12 <= first.offset + header.length &&
      (reader.startsWith(xing, "Xing") || reader.startsWith(xing, "Info"))) {
    const Bytes fields = reader.at(xing + 4, 8);
    if (fields && (ReadBigEndian<std::uint32_t>(fields) & 1) != 0 &&
        ReadBigEndian<std::uint32_t>(fields + 4) > 0)
      return ReadBigEndian<std::uint32_t>(fields + 4);
  }
  const std::int64_t vbri = first.offset + 36;
  if (vbri + 18 <= first.offset + header.length && reader.startsWith(vbri, "VBRI")) {
    const Bytes frames = reader.at(vbri + 14, 4);
    if (frames && ReadBigEndian<std::uint32_t>(frames) > 0)
      return ReadBigEndian<std::uint32_t>(frames);
  }
  return std::nullopt;
}

struct Count {
  std::int64_t end = 0;  // behind the last frame counted
  std::int64_t frames = 0;
  double milliseconds = 0;
  bool uniform = true;         // every frame of the kind and bit rate of the one given
  bool reachedTheEnd = false;  // stopped at the end of the audio, not at a limit or damage
};

// Counts the frames from offset, at most maxFrames of them and none that begins at or beyond
// limit. A stream may change its kind (a capture of a broadcast that changes its sample rate); with
// resync a damaged stretch is also skipped when a frame follows it closely.
Count countFrames(Reader& reader, std::int64_t offset, const FrameHeader& like,
                  std::int64_t maxFrames, std::int64_t limit, bool resync) {
  Count count;
  count.end = offset;
  while (count.frames < maxFrames && offset < limit) {
    if (endOfFrames(reader, offset)) {
      count.reachedTheEnd = true;
      break;
    }
    const Bytes bytes = reader.at(offset, 4);
    const std::optional<FrameHeader> header = bytes ? parseHeader(bytes) : std::nullopt;
    if (!header || header->length > reader.audioEnd() - offset) {
      const std::optional<FoundFrame> next =
          resync ? findFrame(reader, offset + 1, kProbeSearch) : std::nullopt;
      if (!next) break;
      count.uniform = false;
      offset = next->offset;
      continue;
    }
    ++count.frames;
    count.milliseconds += header->samples * 1000.0 / header->sampleRate;
    count.uniform =
        count.uniform && header->sameKind(like) && header->bitrateKbps == like.bitrateKbps;
    offset += header->length;
    count.end = offset;
  }
  return count;
}

int clampToInt(double value) { return int(std::clamp(value + 0.5, 0.0, double(INT_MAX))); }

// Whether frames are found at three places spread over the audio and at its end, and all are of
// the first frame's kind and bit rate; tailEnd is set behind the last frame.
bool constantBitrate(Reader& reader, const FoundFrame& first, std::int64_t from,
                     std::int64_t& tailEnd) {
  const FrameHeader& like = first.header;
  const auto alike = [&](const std::optional<FoundFrame>& found) {
    return found && found->header.sameKind(like) && found->header.bitrateKbps == like.bitrateKbps;
  };
  for (int quarter = 1; quarter <= 3; ++quarter) {
    const std::int64_t place = from + (reader.audioEnd() - from) / 4 * quarter;
    if (!alike(findFrame(reader, place, kProbeSearch))) return false;
  }
  const std::int64_t tailFrom = std::max(from, reader.audioEnd() - kTailBytes);
  const std::optional<FoundFrame> tail = findFrame(reader, tailFrom, kProbeSearch);
  if (!alike(tail)) return false;
  const Count end = countFrames(reader, tail->offset, like, INT64_MAX, INT64_MAX, false);
  tailEnd = end.end;
  return end.uniform && end.reachedTheEnd;
}

}  // namespace

std::optional<int> MpegAudioLengthMs(TStream& stream) {
  Reader reader(stream);
  const std::optional<FoundFrame> first =
      findFrame(reader, afterId3v2Tags(reader), kFirstFrameSearch);
  if (!first) return std::nullopt;
  const FrameHeader& like = first->header;
  if (const std::optional<std::int64_t> frames = headerFrameCount(reader, *first))
    return clampToInt(double(*frames) * like.samples * 1000.0 / like.sampleRate);

  const Count lead = countFrames(reader, first->offset, like, kLeadFrames, INT64_MAX, false);
  if (lead.uniform && lead.reachedTheEnd) return clampToInt(lead.milliseconds);
  std::int64_t tailEnd = 0;
  if (lead.uniform && lead.frames == kLeadFrames &&
      constantBitrate(reader, *first, lead.end, tailEnd)) {
    // As many bits a second throughout: the length follows from the bytes of the frames.
    return clampToInt(double(tailEnd - first->offset) * 8 / like.bitrateKbps);
  }

  const Count all =
      countFrames(reader, first->offset, like, INT64_MAX, first->offset + kMaxCountedBytes, true);
  if (all.frames == 0) return std::nullopt;
  if (all.reachedTheEnd || all.end < first->offset + kMaxCountedBytes)
    return clampToInt(all.milliseconds);
  // Too long to count whole: the rest is taken at the rate of the part counted.
  const double counted = double(all.end - first->offset);
  return clampToInt(all.milliseconds * double(reader.audioEnd() - first->offset) / counted);
}
