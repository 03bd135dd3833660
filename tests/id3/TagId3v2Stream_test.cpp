/*
 * Drives TTagID3Stream, plus the free helpers SynchsafeToInt, SwapLongBytes and SplitSlashList, on
 * small hand-made byte strings. Most tests fill a stream in memory, rewind it, open a frame window
 * at the current position and call one reader. They then compare the decoded value, the returned
 * byte count and often the stream position, because the next field of a frame is read from
 * wherever the last reader stopped. Output variables often start with a junk value, so a reader
 * that leaves its output unset fails the test. The last two tests use real files in a TempDir.
 */
#include "TagId3v2Stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <initializer_list>

#include "TempDir.h"
#include "base/Exceptions.h"

namespace {

// Keeps zero bytes, which a std::string made from a plain literal would lose, since that stops at
// the first zero. Taking int lets values such as 0xFF stand in the list without a narrowing error.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (const int value : values) out.push_back(static_cast<char>(value));
  return out;
}

// A stream holding data at position 0 with a window over the first windowSize bytes (all of them
// when negative).
struct Framed {
  // The order matters: the window starts at the current position, so the stream has to be rewound
  // after the write and before BeginReadFrame. The window is left open, so a test can call readers
  // at once.
  explicit Framed(const std::string& data, int windowSize = -1) {
    stream.WriteBuffer(data.data(), static_cast<std::int64_t>(data.size()));
    stream.SetPosition(0);
    stream.BeginReadFrame(windowSize < 0 ? static_cast<int>(data.size()) : windowSize);
  }
  TTagID3Stream stream;
};

// Gives the integer that results when four file bytes are copied straight into memory, so its
// value depends on the machine's byte order. The argument must hold at least four bytes.
std::uint32_t fileOrder(const std::string& four) {
  std::uint32_t value;
  std::memcpy(&value, four.data(), 4);
  return value;
}

// Returning a text in the case without an error lets a missing exception show up as a plain string
// mismatch. Exceptions not derived from Exception pass through to the test framework.
std::string messageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& error) {
    return error.Message;
  }
  return "no error";
}

}  // namespace

// UTF-16 texts: mark, units up to a 00 00 unit on a unit boundary or the window's end.
TEST(TagId3v2Stream, ReadUnicodeStringFollowsMarkUnitsAndTerminator) {
  // In "zeros across units" the units are 41 00, 00 42 and 00 00. The two adjacent zeros in the
  // middle belong to different units, so they do not end the text, and all 8 bytes are consumed.
  // An odd last byte is consumed but adds no character. Without a valid mark the two bytes are
  // still consumed and the text is empty, while a single byte is left unread.
  const struct {
    const char* name;
    std::string data;
    std::u16string text;
    std::int64_t consumed;
  } cases[] = {
      {"little-endian", bytes({0xFF, 0xFE, 0x41, 0, 0x42, 0, 0, 0}), u"AB", 8},
      {"big-endian", bytes({0xFE, 0xFF, 0, 0x41, 0, 0x42, 0, 0}), u"AB", 8},
      {"first byte zero", bytes({0xFF, 0xFE, 0, 1, 0, 0}), u"\u0100", 6},
      {"zeros across units", bytes({0xFF, 0xFE, 0x41, 0, 0, 0x42, 0, 0}), u"A\u4200", 8},
      {"no terminator, odd byte", bytes({0xFF, 0xFE, 0x41, 0, 0x42}), u"A", 5},
      {"mark only", bytes({0xFF, 0xFE}), u"", 2},
      {"no mark", bytes({0x41, 0, 0, 0}), u"", 2},
      {"one byte", bytes({0xFF}), u"", 0},
      {"text after terminator", bytes({0xFF, 0xFE, 0x41, 0, 0, 0, 0x43, 0}), u"A", 6},
      {"surrogate pair", bytes({0xFE, 0xFF, 0xD8, 0x3C, 0xDF, 0xB5}), u"\U0001F3B5", 6},
  };
  for (const auto& c : cases) {
    Framed framed(c.data);
    std::u16string text = u"old";
    EXPECT_EQ(framed.stream.ReadUnicodeString(text), c.consumed) << c.name;
    EXPECT_EQ(text, c.text) << c.name;
    EXPECT_EQ(framed.stream.Position(), c.consumed) << c.name;
  }
}

// A UTF-16 pair reads its second text only when bytes are left after the first.
TEST(TagId3v2Stream, ReadUnicodePairReadsTwoTexts) {
  Framed framed(bytes({0xFF, 0xFE, 0x41, 0, 0, 0, 0xFF, 0xFE, 0x42, 0, 0, 0}));
  std::u16string first, second;
  EXPECT_EQ(framed.stream.ReadUnicodePair(first, second), 12);
  EXPECT_EQ(first, u"A");
  EXPECT_EQ(second, u"B");
  // After the first text's 6 bytes nothing is left, so the second text must come back empty, not
  // keep its old value.
  Framed single(bytes({0xFF, 0xFE, 0x41, 0, 0, 0}));
  second = u"old";
  EXPECT_EQ(single.stream.ReadUnicodePair(first, second), 6);
  EXPECT_EQ(second, u"");
}

// 8-bit texts end at a zero byte, which is consumed, or at the window's end.
TEST(TagId3v2Stream, ReadAnsiStringAndPairStopAtZeroOrWindowEnd) {
  // The consumed count includes each terminator: "abc", its zero and "def" give 3 + 1 + 3 = 7. In
  // the a, 0, 0, b case the second zero ends an empty second text, so 3 bytes are taken and b
  // stays unread. Bytes above 0x7F are passed on unconverted.
  const struct {
    std::string data;
    int window;
    std::string first, second;
    std::int64_t consumed;
  } cases[] = {
      {bytes({'a', 'b', 'c', 0, 'd', 'e', 'f'}), -1, "abc", "def", 7},
      {"abc", -1, "abc", "", 3},
      {bytes({0, 'a'}), -1, "", "a", 2},
      {"", -1, "", "", 0},
      {"abcdef", 3, "abc", "", 3},
      {bytes({'a', 0, 0, 'b'}), -1, "a", "", 3},
      {bytes({'\xE9', 0x80, 0}), -1, "\xE9\x80", "", 3},
  };
  for (const auto& c : cases) {
    Framed framed(c.data, c.window);
    std::string first = "old", second = "old";
    EXPECT_EQ(framed.stream.ReadAnsiPair(first, second), c.consumed) << c.data;
    EXPECT_EQ(first, c.first) << c.data;
    EXPECT_EQ(second, c.second) << c.data;
  }
  Framed framed(bytes({'a', 'b', 0, 'c'}));
  std::string text;
  EXPECT_EQ(framed.stream.ReadAnsiString(text), 3);
  EXPECT_EQ(text, "ab");
  EXPECT_EQ(framed.stream.Position(), 3);
}

// Numbers, languages and encoding bytes read only with the bytes their fields need.
TEST(TagId3v2Stream, FixedSizeFieldsNeedTheirBytes) {
  // ReadNumber wants exactly four bytes left in the window: five are refused just as three are,
  // giving 0 with the position unmoved.
  const struct {
    std::string data;
    std::uint32_t value;
    std::int64_t consumed;
  } numbers[] = {{bytes({0, 0, 1, 0}), 256, 4},
                 {bytes({0xFF, 0xFF, 0xFF, 0xFE}), 0xFFFFFFFE, 4},
                 {bytes({0, 0, 1, 0, 0}), 0, 0},
                 {bytes({0, 1, 0}), 0, 0}};
  for (const auto& c : numbers) {
    Framed framed(c.data);
    std::uint32_t value = 7;
    EXPECT_EQ(framed.stream.ReadNumber(value), c.consumed) << c.data.size();
    EXPECT_EQ(value, c.value) << c.data.size();
    EXPECT_EQ(framed.stream.Position(), c.consumed);
  }
  // Unlike a number, a language needs at least three bytes, so "gerX" gives "ger" and leaves the
  // X.
  const struct {
    std::string data;
    std::string text;
    std::int64_t consumed;
  } languages[] = {{"eng", "eng", 3}, {"gerX", "ger", 3}, {"en", "", 0}};
  for (const auto& c : languages) {
    Framed framed(c.data);
    std::string text = "old";
    EXPECT_EQ(framed.stream.ReadLanguage(text), c.consumed) << c.data;
    EXPECT_EQ(text, c.text) << c.data;
  }
  // Only encoding byte 1 counts as Unicode. Other values are still consumed, so the following
  // field starts in the right place; an empty window gives false.
  const struct {
    std::string data;
    bool unicode;
    std::int64_t consumed;
  } encodings[] = {{bytes({1}), true, 1},
                   {bytes({0}), false, 1},
                   {bytes({2}), false, 1},
                   {bytes({3}), false, 1},
                   {"", false, 0}};
  for (const auto& c : encodings) {
    Framed framed(c.data);
    EXPECT_EQ(framed.stream.ReadIsUnicode(), c.unicode) << c.data;
    EXPECT_EQ(framed.stream.Position(), c.consumed) << c.data;
  }
}

// Dates of eight digits are read as that day; invalid days give 0 but are consumed.
TEST(TagId3v2Stream, ReadDateTakesEightDigits) {
  // TDateTime counts days from 30 December 1899, so 31 December 2005 is 38717. Eight digits are
  // consumed even if they name no real day, such as 29 February in 2005, which is not a leap year.
  // If one of the eight is not a digit nothing is consumed, and the bytes remain for the next
  // field.
  const struct {
    std::string data;
    TDateTime date;
    std::int64_t consumed;
  } cases[] = {
      {"20051231", 38717, 8},
      {"20030415seller", 37726, 8},
      {"20051331", 0, 8},
      {"00000101", 0, 8},
      {"20050229", 0, 8},
      {"2005123a", 0, 0},
      {"2005-1-1", 0, 0},
      {"2005123", 0, 0},
      {"", 0, 0},
  };
  for (const auto& c : cases) {
    Framed framed(c.data);
    TDateTime date = 5;
    EXPECT_EQ(framed.stream.ReadDate(date), c.consumed) << c.data;
    EXPECT_EQ(date, c.date) << c.data;
    EXPECT_EQ(framed.stream.Position(), c.consumed) << c.data;
  }
}

// Without a window, or with the window's end past the data, readers take nothing outside.
TEST(TagId3v2Stream, ReadersStayInsideWindowAndData) {
  TTagID3Stream stream;
  stream.WriteBuffer("abc", 3);
  stream.SetPosition(0);
  std::string text = "old";
  EXPECT_EQ(stream.ReadAnsiString(text), 0);
  EXPECT_EQ(text, "");
  EXPECT_FALSE(stream.ReadIsUnicode());
  EXPECT_EQ(stream.BytesTillEndOfFrame(), 0);
  // A window larger than the data is accepted; the reader then stops after the three bytes that
  // exist.
  stream.BeginReadFrame(1000);
  EXPECT_EQ(stream.ReadAnsiString(text), 3);
  EXPECT_EQ(text, "abc");
  std::uint32_t value;
  // A position before the start of the data also yields nothing.
  stream.SetPosition(-2);
  EXPECT_EQ(stream.ReadAnsiString(text), 0);
  EXPECT_EQ(stream.ReadNumber(value), 0);
}

// Closing a window moves to its end whatever the reader consumed, so the next window starts right.
TEST(TagId3v2Stream, EndReadFrameMovesToTheFrameEnd) {
  TTagID3Stream stream;
  // The explicit length is needed because the literal contains zeros. The first window covers
  // "abc", its zero and "d"; reading the text takes 4 bytes, leaving 1. EndReadFrame skips that
  // "d", so the second window begins at "efgh".
  stream.WriteBuffer("abc\0defgh\0", 10);
  stream.SetPosition(0);
  stream.BeginReadFrame(5);
  EXPECT_EQ(stream.FrameEnd(), 5);
  EXPECT_TRUE(stream.ReadingFrame());
  EXPECT_EQ(stream.BytesTillEndOfFrame(), 5);
  std::string text;
  stream.ReadAnsiString(text);
  EXPECT_EQ(stream.BytesTillEndOfFrame(), 1);
  stream.EndReadFrame();
  EXPECT_FALSE(stream.ReadingFrame());
  EXPECT_EQ(stream.Position(), 5);
  stream.BeginReadFrame(5);
  stream.ReadAnsiString(text);
  EXPECT_EQ(text, "efgh");
  stream.SetPosition(9);
  EXPECT_EQ(stream.BytesTillEndOfFrame(), 1);
  // Past the window's end the remaining count goes negative (10 - 12 = -2) and is not clamped to
  // 0. EndReadFrame then moves backwards to 10.
  stream.SetPosition(12);
  EXPECT_EQ(stream.BytesTillEndOfFrame(), -2);
  stream.EndReadFrame();
  EXPECT_EQ(stream.Position(), 10);
  stream.BeginReadFrame(0);
  stream.SkipToEndOfFrame();
  EXPECT_EQ(stream.Position(), 10);
}

// Opening an open window or closing a closed one raises and changes nothing.
TEST(TagId3v2Stream, WindowMisuseRaises) {
  TTagID3Stream stream;
  stream.SetSize(20);
  stream.BeginReadFrame(4);
  stream.SetPosition(2);
  EXPECT_EQ(messageOf([&] { stream.BeginReadFrame(10); }), "Already reading frame");
  // The refused call must leave the first window's end at 4, since EndReadFrame later moves there
  // from position 2.
  EXPECT_EQ(stream.FrameEnd(), 4);
  stream.EndReadFrame();
  EXPECT_EQ(messageOf([&] { stream.EndReadFrame(); }), "Not reading frame");
  EXPECT_EQ(stream.Position(), 4);
}

// The header's synchsafe sizes and the frames' big-endian sizes.
TEST(TagId3v2Stream, ByteHelpersDecodeFileOrder) {
  // A synchsafe size uses the low seven bits of each byte, so 0, 0, 2, 1 is 2 * 128 + 1 = 257,
  // while the plain big-endian reading is 2 * 256 + 1 = 513. Set top bits are ignored: 0x80 in the
  // first byte gives 0, and four 0xFF bytes give the maximum, 2^28 - 1.
  const struct {
    std::string four;
    std::uint32_t synchsafe, bigEndian;
  } cases[] = {
      {bytes({0, 0, 2, 1}), 257, 0x201},
      {bytes({0x7F, 0x7F, 0x7F, 0x7F}), 268435455, 0x7F7F7F7F},
      {bytes({0x80, 0, 0, 0}), 0, 0x80000000},
      {bytes({0xFF, 0xFF, 0xFF, 0xFF}), 268435455, 0xFFFFFFFF},
      {bytes({0, 0, 1, 0}), 128, 256},
  };
  for (const auto& c : cases) {
    std::uint32_t value = fileOrder(c.four);
    SynchsafeToInt(value);
    EXPECT_EQ(value, c.synchsafe);
    // The helpers convert in place, so the raw value has to be loaded again.
    value = fileOrder(c.four);
    SwapLongBytes(value);
    EXPECT_EQ(value, c.bigEndian);
  }
}

// Slash lists append their pieces; only the end after a final slash appends nothing.
TEST(TagId3v2Stream, SplitSlashListAppendsPieces) {
  const struct {
    std::string text;
    std::vector<std::string> pieces;
  } cases[] = {
      {"A/B", {"A", "B"}}, {"A//B", {"A", "", "B"}},
      {"A/", {"A"}},       {"/A", {"", "A"}},
      {"/", {""}},         {"", {}},
      {"A//", {"A", ""}},
  };
  for (const auto& c : cases) {
    TStringList list;
    // An entry already in the list shows that splitting appends and does not clear; the returned
    // number counts only the new pieces.
    list.Add("kept");
    EXPECT_EQ(SplitSlashList(c.text, &list), int(c.pieces.size())) << c.text;
    ASSERT_EQ(list.Count(), int(c.pieces.size()) + 1) << c.text;
    EXPECT_EQ(list.Strings(0), "kept");
    for (size_t i = 0; i < c.pieces.size(); ++i) EXPECT_EQ(list.Strings(int(i) + 1), c.pieces[i]);
  }
  // A null list is accepted and gives 0.
  EXPECT_EQ(SplitSlashList("A/B", nullptr), 0);
}

// The rest of the window goes to a new file; an existing name is never touched.
TEST(TagId3v2Stream, SaveRestToNewFileWritesOnlyNewFiles) {
  TempDir dir;
  // The window ends inside "next", so from position 1 exactly 20 bytes are written. Saving does
  // not move the position, unlike the field readers.
  Framed framed("xpicture-bytes-and-next-frame", 21);
  framed.stream.SetPosition(1);
  const std::string path = dir.file("pic.jpg");
  EXPECT_TRUE(framed.stream.SaveRestToNewFile(path));
  EXPECT_EQ(readFileBytes(path), "picture-bytes-and-ne");
  EXPECT_EQ(framed.stream.Position(), 1);
  dir.write("taken.jpg", "mine");
  EXPECT_FALSE(framed.stream.SaveRestToNewFile(dir.file("taken.jpg")));
  EXPECT_EQ(readFileBytes(dir.file("taken.jpg")), "mine");
  // A name taken by a folder gives false like an existing file, whereas a missing parent folder,
  // tested last, raises EFCreateError.
  EXPECT_FALSE(framed.stream.SaveRestToNewFile(dir.path()));
  // With nothing left in the window the save still succeeds and creates an empty file.
  framed.stream.SetPosition(21);
  EXPECT_TRUE(framed.stream.SaveRestToNewFile(dir.file("empty.jpg")));
  EXPECT_EQ(std::filesystem::file_size(dir.file("empty.jpg")), 0u);
  EXPECT_THROW(framed.stream.SaveRestToNewFile(dir.file("none/pic.jpg")), EFCreateError);
}

// Loading takes exactly the next count bytes of the file; a short file raises before any memory
// for the count is taken.
TEST(TagId3v2Stream, LoadFromFileStreamTakesExactlyCountBytes) {
  TempDir dir;
  const auto file = TFileStream::OpenRead(dir.write("tag.bin", "HEADER0123456789"));
  // Loading starts at the file's own position: from 6, eight bytes bring it to 14, leaving only
  // "89".
  file->SetPosition(6);
  TTagID3Stream stream;
  stream.LoadFromFileStream(*file, 8);
  EXPECT_EQ(stream.Size(), 8);
  EXPECT_EQ(stream.Position(), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.Memory()), 8), "01234567");
  EXPECT_EQ(file->Position(), 14);
  stream.LoadFromFileStream(*file, 0);
  EXPECT_EQ(stream.Size(), 0);
  // Three bytes are asked for with two left. The size set here must survive both failed loads.
  stream.SetSize(3);
  EXPECT_EQ(messageOf([&] { stream.LoadFromFileStream(*file, 3); }), "Stream read error");
  EXPECT_THROW(stream.LoadFromFileStream(*file, 0x7FFFFFFF), EReadError);
  EXPECT_EQ(stream.Size(), 3);
}
