#include "base/TextCodec.h"

#include <gtest/gtest.h>

struct AnsiCase {
  std::string ansi;
  std::u16string wide;
};

// 8-bit text reads as UTF-8 when it is valid UTF-8 and as Windows-1252 bytes otherwise.
TEST(TextCodec, AnsiToUtf16ReadsUtf8OrWindows1252) {
  const AnsiCase cases[] = {
      {"", u""},
      {"Artist - Title", u"Artist - Title"},
      {"Caf\xC3\xA9", u"Caf\u00E9"},                         // UTF-8
      {"Caf\xE9", u"Caf\u00E9"},                             // ISO-8859-1 byte
      {"\x80 \x9F \x81", u"\u20AC \u0178 \u0081"},           // Windows-1252 high range
      {"\xF0\x9F\x8E\xB5", u"\U0001F3B5"},                   // outside the BMP
      {"\xC0\xAF", u"\u00C0\u00AF"},                         // overlong form is not UTF-8
      {"\xED\xA0\x80", u"\u00ED\u00A0\u20AC"},               // encoded surrogate is not UTF-8
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},  // zero bytes are kept
  };
  for (const auto& c : cases) EXPECT_EQ(AnsiToUtf16(c.ansi), c.wide) << c.ansi;
}

// UTF-16 converts to UTF-8; unpaired surrogates become U+FFFD.
TEST(TextCodec, Utf16ToAnsiWritesUtf8) {
  EXPECT_EQ(Utf16ToAnsi(u"Caf\u00E9 \U0001F3B5"), "Caf\xC3\xA9 \xF0\x9F\x8E\xB5");
  EXPECT_EQ(Utf16ToAnsi(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
  EXPECT_EQ(Utf16ToAnsi(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
}

// A round trip through QString keeps UTF-8 text unchanged.
TEST(TextCodec, QStringRoundTrip) {
  const std::string text = "Mot\xC3\xB6rhead - \xE2\x82\xAC";
  EXPECT_EQ(QStringToAnsi(AnsiToQString(text)), text);
  EXPECT_EQ(AnsiToQString("\xE9").at(0), QChar(0xE9));
}
