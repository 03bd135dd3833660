/*
 * Decodes the fields of a tag held in memory, within one frame window at a time. BeginReadFrame
 * fixes the window's end, the field readers move the shared position towards it, and EndReadFrame
 * jumps to that end whatever was left unread, so a reader may stop early without misplacing the
 * next frame. The readers ask available() for their limit before touching cursor(), and move the
 * position only after taking their bytes.
 */
#include "TagId3v2Stream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/ByteOrder.h"
#include "base/Exceptions.h"

namespace {

// Position arithmetic that saturates instead of overflowing for far-off positions.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // A sum overflows only when both operands have the same sign, so the sign of b alone tells which
  // limit was passed.
  return b > 0 ? std::numeric_limits<std::int64_t>::max()
               : std::numeric_limits<std::int64_t>::min();
}

std::int64_t saturatingSub(std::int64_t a, std::int64_t b) {
  std::int64_t difference;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b < 0 ? std::numeric_limits<std::int64_t>::max()
               : std::numeric_limits<std::int64_t>::min();
}

bool isDigit(std::uint8_t byte) { return byte >= '0' && byte <= '9'; }

// Does no checking of its own: ReadDate passes the bytes through isDigit first. "2004" builds up
// as 2, 20, 200, 2004.
int digits(const std::uint8_t* bytes, int count) {
  int value = 0;
  for (int i = 0; i < count; ++i) value = value * 10 + (bytes[i] - '0');
  return value;
}

}  // namespace

// Working on the bytes in memory order gives the same result on any machine. 00 00 02 01 gives 2 *
// 128 + 1 = 257.
void SynchsafeToInt(std::uint32_t& value) {
  std::uint8_t b[4];
  std::memcpy(b, &value, 4);
  value = std::uint32_t(b[0] & 0x7F) << 21 | std::uint32_t(b[1] & 0x7F) << 14 |
          std::uint32_t(b[2] & 0x7F) << 7 | std::uint32_t(b[3] & 0x7F);
}

void SwapLongBytes(std::uint32_t& value) { value = ReadBigEndian<std::uint32_t>(&value); }

int SplitSlashList(const std::string& text, TStringList* list) {
  if (!list) return 0;
  int appended = 0;
  size_t start = 0;
  while (start < text.size()) {
    // With no further "/", find gives npos, which min cuts to the text's size; the last piece is
    // then added and start passes the end. "A//B/" appends "A", "" and "B" and returns 3.
    const size_t slash = std::min(text.find('/', start), text.size());
    list->Add(text.substr(start, slash - start));
    ++appended;
    start = slash + 1;
  }
  return appended;
}

void TTagID3Stream::BeginReadFrame(std::int32_t size) {
  if (readingFrame_) throw Exception("Already reading frame");
  frameEnd_ = saturatingAdd(Position(), size);
  readingFrame_ = true;
}

void TTagID3Stream::EndReadFrame() {
  if (!readingFrame_) throw Exception("Not reading frame");
  // The skip has to come before the flag is cleared, because BytesTillEndOfFrame gives 0 without
  // an open window and the position would stay put.
  SkipToEndOfFrame();
  readingFrame_ = false;
}

std::int64_t TTagID3Stream::BytesTillEndOfFrame() {
  return readingFrame_ ? saturatingSub(frameEnd_, Position()) : 0;
}

void TTagID3Stream::SkipToEndOfFrame() { advance(BytesTillEndOfFrame()); }

std::int64_t TTagID3Stream::available() {
  const std::int64_t position = Position();
  // The window may claim more than the data holds: at position 10, with a window to 50 and 30
  // bytes of data, 20 are available.
  const std::int64_t end = std::min(frameEnd_, Size());
  if (!readingFrame_ || position < 0 || position >= end) return 0;
  return end - position;
}

bool TTagID3Stream::ReadIsUnicode() {
  if (available() < 1) return false;
  const bool unicode = *cursor() == 1;
  advance(1);
  return unicode;
}

std::int64_t TTagID3Stream::ReadLanguage(std::string& text) {
  text.clear();
  if (available() < 3) return 0;
  text.assign(reinterpret_cast<const char*>(cursor()), 3);
  advance(3);
  return 3;
}

std::int64_t TTagID3Stream::ReadNumber(std::uint32_t& value) {
  value = 0;
  // Both counts must be 4: a window of 10 bytes cut short by the end of the data can also have 4
  // available, and those are not taken as a number.
  if (available() != 4 || BytesTillEndOfFrame() != 4) return 0;
  value = ReadBigEndian<std::uint32_t>(cursor());
  advance(4);
  return 4;
}

std::int64_t TTagID3Stream::ReadAnsiString(std::string& text) {
  text.clear();
  const std::int64_t left = available();
  if (left == 0) return 0;
  const auto* start = reinterpret_cast<const char*>(cursor());
  const void* zero = std::memchr(start, 0, static_cast<size_t>(left));
  const std::int64_t length = zero ? static_cast<const char*>(zero) - start : left;
  text.assign(start, static_cast<size_t>(length));
  const std::int64_t consumed = zero ? length + 1 : length;
  advance(consumed);
  return consumed;
}

std::int64_t TTagID3Stream::ReadAnsiPair(std::string& first, std::string& second) {
  std::int64_t consumed = ReadAnsiString(first);
  // Cleared here because ReadAnsiString, which would clear it, is not called when nothing is left.
  second.clear();
  if (available() > 0) consumed += ReadAnsiString(second);
  return consumed;
}

std::int64_t TTagID3Stream::ReadUnicodeString(std::u16string& text) {
  text.clear();
  const std::int64_t left = available();
  if (left < 2) return 0;
  const std::uint8_t* bytes = cursor();
  const bool littleEndian = bytes[0] == 0xFF && bytes[1] == 0xFE;
  const bool bigEndianText = bytes[0] == 0xFE && bytes[1] == 0xFF;
  if (!littleEndian && !bigEndianText) {
    advance(2);
    return 2;
  }
  const std::uint8_t* units = bytes + 2;
  // Rounding down keeps the scan off an odd last byte: 9 bytes left are the mark, 3 units and 1
  // spare byte.
  const std::int64_t unitCount = (left - 2) / 2;
  std::int64_t length = 0;
  while (length < unitCount && (units[2 * length] != 0 || units[2 * length + 1] != 0)) ++length;
  text.resize(static_cast<size_t>(length));
  for (std::int64_t i = 0; i < length; ++i) {
    const std::uint8_t* unit = units + 2 * i;
    text[static_cast<size_t>(i)] =
        littleEndian ? ReadLittleEndian<char16_t>(unit) : ReadBigEndian<char16_t>(unit);
  }
  const bool terminated = length < unitCount;
  // Mark, text and terminator: FF FE 41 00 00 00 has length 1 and consumes 2 + 2 + 2 = 6 bytes.
  const std::int64_t consumed = terminated ? 2 + 2 * length + 2 : left;
  advance(consumed);
  return consumed;
}

std::int64_t TTagID3Stream::ReadUnicodePair(std::u16string& first, std::u16string& second) {
  std::int64_t consumed = ReadUnicodeString(first);
  second.clear();
  if (available() > 0) consumed += ReadUnicodeString(second);
  return consumed;
}

std::int64_t TTagID3Stream::ReadDate(TDateTime& date) {
  date = 0;
  if (available() < 8) return 0;
  const std::uint8_t* bytes = cursor();
  if (!std::all_of(bytes, bytes + 8, isDigit)) return 0;
  try {
    // "20040229" is split into 2004, 2 and 29.
    date = EncodeDate(digits(bytes, 4), digits(bytes + 4, 2), digits(bytes + 6, 2));
  } catch (const EConvertError&) {
    date = 0;
  }
  advance(8);
  return 8;
}

bool TTagID3Stream::SaveRestToNewFile(const std::string& path) {
  const auto file = TFileStream::CreateNew(path);
  if (!file) return false;
  const std::int64_t rest = available();
  // With nothing left the new file stays empty, and the result is still true.
  if (rest > 0) file->WriteBuffer(cursor(), rest);
  return true;
}

void TTagID3Stream::LoadFromFileStream(TFileStream& source, std::int32_t count) {
  const std::int64_t wanted = std::max<std::int32_t>(count, 0);
  // A malformed size must not cost memory: the file has to hold the bytes first.
  if (source.Size() - source.Position() < wanted) throw EReadError("Stream read error");
  // The size is set before Memory() is used, so the buffer already has room for the bytes read
  // into it.
  SetSize(wanted);
  SetPosition(0);
  source.ReadBuffer(Memory(), wanted);
}
