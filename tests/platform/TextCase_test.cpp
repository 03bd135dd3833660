#include "base/TextCase.h"

#include <gtest/gtest.h>

#include <QChar>

#include "base/TextCodec.h"

namespace {

struct MatchCase {
  std::string text;   // what the user typed
  std::string title;  // what it is matched against
  bool prefix;        // text begins title
  bool occurs;        // text occurs in title
};

}  // namespace

// Both matches lower-case each character by itself (accented and non-Latin letters too), never cut
// a multi-byte character, and treat a stray byte as a character that only matches itself.
TEST(TextCase, MatchesCharacterByCharacterWithoutRegardToCase) {
  const MatchCase cases[] = {
      {"man", "Mango Tree", true, true},
      {"MAN", "Mango Tree", true, true},
      {"man", "The Mango", false, true},
      {"zz", "Mango Tree", false, false},
      {"Mango Tree!", "Mango Tree", false, false},  // longer than the title
      {"", "Mango Tree", true, true},
      {"", "", true, true},
      {"a", "", false, false},
      {"\xC3\xA9"
       "dith",
       "\xC3\x89"
       "dith Piaf",
       true, true},  // "édith" / "Édith"
      {"\xC3\x89"
       "DITH",
       "\xC3\xA9"
       "dith Piaf",
       true, true},                                      // "ÉDITH" / "édith"
      {"MOT\xC3\x96R", "Mot\xC3\xB6rhead", true, true},  // "MOTÖR" / "Motörhead"
      {"\xD0\x9C\xD0\xB8\xD1\x80", "\xD0\xBC\xD0\xB8\xD1\x80", true, true},  // "Мир" / "мир"
      {"k",
       "\xE2\x84\xAA"
       "elvin",
       true, true},                                 // the Kelvin sign lower-cases to "k"
      {"\xC3", "\xC3\xA9t\xC3\xA9", false, false},  // a lead byte alone is not half of "é"
      {"\xA9", "\xC3\xA9t\xC3\xA9", false, false},  // nor is its continuation byte
      {"e", "\xC3\xA9t\xC3\xA9", false, false},     // "é" is no "e"
      {"T\xC3\x89", "\xC3\xA9t\xC3\xA9", false, true},
      {"\xE9", "Caf\xE9", false, true},       // a stray byte matches itself
      {"\xE9", "Caf\xC3\xA9", false, false},  // and not the character it stands for
      {"\xC3\xA9"
       "\xA9",
       "Caf\xC3\xA9\xA9 noir", false, true},              // stray bytes after a character
      {"AF\xC3", "Caf\xC3\xA9", false, false},            // an occurrence may not end inside "é"
      {"\xC3\xA9", "\xE2\x82\xAC\xC3\xA9", false, true},  // "é" after "€"
  };
  for (const MatchCase& c : cases) {
    TCaseInsensitiveText text(c.text);
    EXPECT_EQ(text.IsPrefixOf(c.title), c.prefix) << c.text << " / " << c.title;
    EXPECT_EQ(text.OccursIn(c.title), c.occurs) << c.text << " / " << c.title;
  }
}

// One object searches many texts in turn; each answer depends on that text alone.
TEST(TextCase, OneTextSearchesManyTitles) {
  TCaseInsensitiveText text("ANG");
  EXPECT_TRUE(text.OccursIn("Mango Tree"));
  EXPECT_FALSE(text.OccursIn("Tree"));
  EXPECT_TRUE(text.OccursIn("The Mango"));
  EXPECT_FALSE(text.OccursIn(""));
}

namespace {
size_t utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }
}  // namespace

// No character's lower-case form takes more than twice its UTF-8 bytes, nor more than three bytes
// per UTF-16 unit: the buffers the texts are lower-cased into are sized by that.
TEST(TextCase, LowerCaseFormsFitTheBuffers) {
  int tooLong = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const size_t lower = utf8Length(QChar::toLower(c));
    if (lower > 2 * utf8Length(c) || lower > 3 * (c > 0xFFFF ? 2u : 1u)) ++tooLong;
  }
  EXPECT_EQ(tooLong, 0);
}

// A UTF-16 text matches as its 8-bit form does, unpaired surrogates included.
TEST(TextCase, Utf16TextMatchesAsItsAnsiForm) {
  const QString titles[] = {
      QString::fromUtf8("Édith Piaf"), QString::fromUtf8("MOTÖRHEAD"), QString("\U0001F3B5 Song"),
      QString(QChar(0xD800)) + "ab",   QString("ab") + QChar(0xDC00),  QString(),
  };
  for (const char* text : {"édith", "öR", "\xF0\x9F\x8E\xB5",
                           "\xEF\xBF\xBD"
                           "a",
                           "b\xEF\xBF\xBD", "", "x"}) {
    TCaseInsensitiveText wanted(text);
    for (const QString& title : titles) {
      const std::string ansi = QStringToAnsi(title);
      EXPECT_EQ(wanted.IsPrefixOf(title), wanted.IsPrefixOf(ansi)) << text << " / " << ansi;
      EXPECT_EQ(wanted.OccursIn(title), wanted.OccursIn(ansi)) << text << " / " << ansi;
    }
  }
}
