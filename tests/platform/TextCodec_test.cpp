#include "base/TextCodec.h"

#include <gtest/gtest.h>

struct AnsiCase {
  std::string ansi;
  std::u16string wide;
};

// 8-bit text reads sequence by sequence: each valid UTF-8 sequence as its character, each other
// byte as its Windows-1252 character, also within one text.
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
      // an ISO-8859-1 performer joined to a UTF-16 title converted to UTF-8
      {"M\xF6tley Cr\xFC"
       "e - Live \xE2\x80\x93 1990",
       u"M\u00F6tley Cr\u00FCe - Live \u2013 1990"},
      {"\xE2\x80", u"\u00E2\u20AC"},  // a sequence cut short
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

// Any bytes come back from UTF-16 as they were: valid UTF-8 as characters, every other byte, and
// CR and LF, as U+DC00 + byte.
TEST(TextCodec, PathsRoundTripByteForByte) {
  const AnsiCase cases[] = {
      {"/music/caf\xE9.wav", u"/music/caf\xDCE9.wav"},
      {"/music/caf\xC3\xA9.wav", u"/music/caf\u00E9.wav"},
      {"\xED\xB2\x80", u"\xDCED\xDCB2\xDC80"},  // the bytes of an encoded U+DC80
      {"\xF0\x9F\x8E\xB5\xFF", u"\U0001F3B5\xDCFF"},
      {std::string("a\0\x80", 3), std::u16string(u"a\0\xDC80", 3)},
      {"/music/new\nline\r.mp3", u"/music/new\xDC0Aline\xDC0D.mp3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PathToUtf16(c.ansi), c.wide) << c.ansi;
    EXPECT_EQ(Utf16ToPath(c.wide), c.ansi) << c.ansi;
    EXPECT_EQ(QStringToPath(PathToQString(c.ansi)), c.ansi) << c.ansi;
  }
  // Unpaired surrogates that hold no byte.
  EXPECT_EQ(Utf16ToPath(std::u16string{0xD800, u'x', 0xDC7F, 0xDD00, 0xDC09}),
            "\xEF\xBF\xBDx\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  // A line break typed as text is still the byte.
  EXPECT_EQ(Utf16ToPath(u"a\nb"), "a\nb");
}

// A text is cut between characters, each UTF-8 sequence and each other byte counting as one, and
// "..." marks the cut.
TEST(TextCodec, ShortenedTextCutsBetweenCharacters) {
  EXPECT_EQ(ShortenedText("abc", 3), "abc");
  EXPECT_EQ(ShortenedText("abcd", 3), "abc...");
  EXPECT_EQ(ShortenedText("\xC3\xA9\xE9\xF0\x9F\x8E\xB5z", 3), "\xC3\xA9\xE9\xF0\x9F\x8E\xB5...");
  EXPECT_EQ(ShortenedText("\xC3\xA9\xE9", 1), "\xC3\xA9...");
  EXPECT_EQ(ShortenedText("", 0), "");
}
