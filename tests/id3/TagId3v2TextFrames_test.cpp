#include <gtest/gtest.h>

#include <functional>

#include "TagId3v2Fixture.h"
#include "TagId3v2Languages.h"

namespace {

std::vector<std::string> entries(const TStringList& list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list.Count(); ++i) texts.push_back(list.Strings(i));
  return texts;
}

using Texts = std::function<std::string(const TTagID3Text&)>;

// Every frame that stores its text unchanged, with its property.
const std::vector<std::pair<std::string, Texts>>& textProperties() {
  static const std::vector<std::pair<std::string, Texts>> properties = {
      {"TALB", &TTagID3Text::Album},
      {"TCON", &TTagID3Text::Content},
      {"TCOP", &TTagID3Text::Copyright},
      {"TDAT", &TTagID3Text::Date},
      {"TENC", &TTagID3Text::EncodedBy},
      {"TIME", &TTagID3Text::Time},
      {"TIT1", &TTagID3Text::ContentGroup},
      {"TIT2", &TTagID3Text::ContentDescription},
      {"TIT3", &TTagID3Text::SubTitle},
      {"TKEY", &TTagID3Text::InitialKey},
      {"TLEN", &TTagID3Text::Length},
      {"TOAL", &TTagID3Text::OriginalTitle},
      {"TOFN", &TTagID3Text::OriginalFileName},
      {"TORY", &TTagID3Text::OriginalReleaseYear},
      {"TOWN", &TTagID3Text::FileOwner},
      {"TPE2", &TTagID3Text::Band},
      {"TPE3", &TTagID3Text::Conductor},
      {"TPE4", &TTagID3Text::ModifiedBy},
      {"TPOS", &TTagID3Text::PartOf},
      {"TPUB", &TTagID3Text::Publisher},
      {"TRCK", &TTagID3Text::TrackNumber},
      {"TRDA", &TTagID3Text::RecordingDate},
      {"TRSN", &TTagID3Text::InternetRadioName},
      {"TRSO", &TTagID3Text::InternetRadioOwner},
      {"TSRC", &TTagID3Text::ISRC},
      {"TSSE", &TTagID3Text::EncodingSoftware},
      {"TYER", &TTagID3Text::Year},
  };
  return properties;
}

using Lists = std::function<const TStringList&(const TTagID3Text&)>;

// Every frame whose text is split at "/" into a list, with its list.
const std::vector<std::pair<std::string, Lists>>& listProperties() {
  static const std::vector<std::pair<std::string, Lists>> properties = {
      {"TCOM", [](const TTagID3Text& t) -> const TStringList& { return t.Composer(); }},
      {"TEXT", [](const TTagID3Text& t) -> const TStringList& { return t.Lyricists(); }},
      {"TOLY", [](const TTagID3Text& t) -> const TStringList& { return t.OriginalLyricists(); }},
      {"TOPE", [](const TTagID3Text& t) -> const TStringList& { return t.OriginalArtists(); }},
      {"TPE1", [](const TTagID3Text& t) -> const TStringList& { return t.Performers(); }},
  };
  return properties;
}

}  // namespace

using TagId3v2TextFrames = Id3v2Test;

// Each text frame reaches its own property: texts unchanged (a track count stays part of TRCK, a
// genre number in parentheses stays unresolved), lists split at "/", numbers converted.
TEST_F(TagId3v2TextFrames, EachFrameReachesItsProperty) {
  Id3TagBuilder builder;
  for (const auto& [id, property] : textProperties())
    builder.add(latin1Frame(id, id + " 3/12 (17)"));
  for (const auto& [id, list] : listProperties()) builder.add(latin1Frame(id, id + "/B"));
  builder.add(latin1Frame("TBPM", "120"))
      .add(latin1Frame("TDLY", "250"))
      .add(latin1Frame("TSIZ", "4096"));
  read(builder.build());
  for (const auto& [id, property] : textProperties()) {
    EXPECT_EQ(property(tag.Texts()), id + " 3/12 (17)") << id;
  }
  for (const auto& [id, list] : listProperties()) {
    EXPECT_EQ(entries(list(tag.Texts())), (std::vector<std::string>{id, "B"})) << id;
  }
  EXPECT_EQ(tag.Texts().BPM(), 120);
  EXPECT_EQ(tag.Texts().PlaylistDelay(), 250);
  EXPECT_EQ(tag.Texts().Size(), 4096);
}

// Lists accumulate over frames of one kind, single values hold the last frame; a new read starts
// from empty values.
TEST_F(TagId3v2TextFrames, ListsAccumulateAndSingleValuesAreReplaced) {
  read(Id3TagBuilder()
           .add(latin1Frame("TPE1", "A/B"))
           .add(latin1Frame("TPE1", "C"))
           .add(latin1Frame("TIT2", "First"))
           .add(latin1Frame("TIT2", "Second"))
           .add(latin1Frame("TALB", "Album"))
           .add(latin1Frame("TALB", ""))
           .add(latin1Frame("TBPM", "90"))
           .add(latin1Frame("TBPM", "100"))
           .build());
  EXPECT_EQ(entries(tag.Texts().Performers()), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(tag.Texts().ContentDescription(), "Second");
  EXPECT_EQ(tag.Texts().Album(), "");
  EXPECT_EQ(tag.Texts().BPM(), 100);
  read(Id3TagBuilder().add(latin1Frame("TPE1", "D")).build());
  EXPECT_EQ(entries(tag.Texts().Performers()), (std::vector<std::string>{"D"}));
  EXPECT_EQ(tag.Texts().ContentDescription(), "");
}

// An empty frame (encoding byte only, or nothing) empties a text, leaves a list, zeroes numbers
// and maps, adds one empty language, and makes TSIZ fail.
TEST_F(TagId3v2TextFrames, EmptyFrames) {
  for (const std::string& content : {std::string(1, '\0'), std::string()}) {
    SCOPED_TRACE(content.size());
    read(Id3TagBuilder()
             .add(latin1Frame("TIT2", "Title"))
             .add(frame("TIT2", content))
             .add(latin1Frame("TPE1", "Artist"))
             .add(frame("TPE1", content))
             .add(latin1Frame("TBPM", "90"))
             .add(frame("TBPM", content))
             .add(latin1Frame("TFLT", "MPG"))
             .add(frame("TFLT", content))
             .add(latin1Frame("TMED", "CD"))
             .add(frame("TMED", content))
             .add(frame("TLAN", content))
             .padding(1)  // a header in the last 10 bytes is not read
             .build());
    EXPECT_EQ(tag.Texts().ContentDescription(), "");
    EXPECT_EQ(entries(tag.Texts().Performers()), (std::vector<std::string>{"Artist"}));
    EXPECT_EQ(tag.Texts().BPM(), 0);
    EXPECT_EQ(tag.Texts().FileType(), ftUNKNOWN);
    EXPECT_EQ(tag.Texts().MediaType(), mtUNKNOWN);
    EXPECT_EQ(entries(tag.Texts().Languages()), (std::vector<std::string>{""}));
    EXPECT_EQ(readError(Id3TagBuilder().add(frame("TSIZ", content)).padding(1).build()),
              "'' is not a valid integer value");
  }
}

// TBPM and TDLY take what is no number as 0; TSIZ raises the conversion error for it.
TEST_F(TagId3v2TextFrames, NumbersAndTheirRejects) {
  const struct {
    const char* text;
    std::int32_t value;  // -1: rejected
  } cases[] = {
      {"120", 120}, {" 120", 120}, {"$10", 16},  {"-5", -5},
      {"12.5", -1}, {"abc", -1},   {"120 ", -1}, {"99999999999", -1},
  };
  for (const auto& tested : cases) {
    SCOPED_TRACE(tested.text);
    read(Id3TagBuilder()
             .add(latin1Frame("TBPM", tested.text))
             .add(latin1Frame("TDLY", tested.text))
             .build());
    const std::int32_t orZero = tested.value == -1 ? 0 : tested.value;
    EXPECT_EQ(tag.Texts().BPM(), orZero);
    EXPECT_EQ(tag.Texts().PlaylistDelay(), orZero);
    const std::string error =
        readError(Id3TagBuilder().add(latin1Frame("TSIZ", tested.text)).build());
    if (tested.value == -1) {
      EXPECT_EQ(error, "'" + std::string(tested.text) + "' is not a valid integer value");
    } else {
      EXPECT_EQ(error, "no error");
      EXPECT_EQ(tag.Texts().Size(), tested.value);
    }
  }
}

// A TSIZ frame of 2 MB that is no number raises a message that quotes only its first 100
// characters.
TEST_F(TagId3v2TextFrames, HugeSizeFrameGivesAShortMessage) {
  const std::string text(2 << 20, 'x');
  EXPECT_EQ(readError(Id3TagBuilder().add(latin1Frame("TSIZ", text)).build()),
            "'" + std::string(100, 'x') + "...' is not a valid integer value");
}

// File and media types match their codes exactly; "DAT/4" names the value kept last.
TEST_F(TagId3v2TextFrames, FileAndMediaTypeCodes) {
  const struct {
    const char* fileType;
    TTagID3FileType fileValue;
    const char* mediaType;
    TTagID3MediaType mediaValue;
  } cases[] = {
      {"MPG/3", ftMPG3, "DAT/4", mtDAT_32KHZ_12B_4CH},
      {"MPG", ftMPG, "DAT/5", mtDAT_44KHZ_16B},
      {"MPG/2.5", ftMPG2_5, "DAT/6", mtDAT_44KHZ_16B_WIDE},
      {"PCM", ftPCM, "DAT/3", mtDAT_32KHZ_12B},
      {"VQF", ftVQF, "REE/IV", mtREE_IV},
      {"MPG/AAC", ftMPG_AAC, "DIG", mtDIG},
      {"mpg/3", ftUNKNOWN, "(DAT)", mtUNKNOWN},
      {"MPG/3 ", ftUNKNOWN, "CD/DDD", mtUNKNOWN},
      {"", ftUNKNOWN, "cd", mtUNKNOWN},
  };
  for (const auto& tested : cases) {
    SCOPED_TRACE(tested.fileType);
    read(Id3TagBuilder()
             .add(latin1Frame("TFLT", tested.fileType))
             .add(latin1Frame("TMED", tested.mediaType))
             .build());
    EXPECT_EQ(tag.Texts().FileType(), tested.fileValue);
    EXPECT_EQ(tag.Texts().MediaType(), tested.mediaValue) << tested.mediaType;
  }
}

// TLAN is cut into three-letter codes, each appended as its name (empty when unknown), the rest
// after the last full code included.
TEST_F(TagId3v2TextFrames, LanguagesAreCutIntoCodes) {
  const struct {
    const char* text;
    std::vector<std::string> names;
  } cases[] = {
      {"engger", {"English", "German"}},
      {"ENGGer", {"English", "German"}},
      {"engfrex", {"English", "French", ""}},
      {"eng", {"English"}},
      {"en", {""}},
      {"", {""}},
      {"ineinc", {"Indo-European (Other)", "Indic (Other)"}},
      {"makssw", {"Macedonian", "Siswant"}},
      {"xyzvol", {"", "Volap\xC3\xBCk"}},
  };
  for (const auto& tested : cases) {
    read(Id3TagBuilder().add(latin1Frame("TLAN", tested.text)).build());
    EXPECT_EQ(entries(tag.Texts().Languages()), tested.names) << tested.text;
  }
  read(Id3TagBuilder().add(latin1Frame("TLAN", "eng")).add(latin1Frame("TLAN", "deu")).build());
  EXPECT_EQ(entries(tag.Texts().Languages()), (std::vector<std::string>{"English", "German"}));
}

// The language table: 427 rows in code order, the first row of a doubled code counts, and only
// three-character texts are looked up.
TEST_F(TagId3v2TextFrames, LanguageTableAndLookup) {
  ASSERT_EQ(LanguageTable.size(), 427u);
  for (size_t i = 1; i < LanguageTable.size(); ++i) {
    EXPECT_LE(LanguageTable[i - 1].Code, LanguageTable[i].Code) << i;
  }
  EXPECT_EQ(LanguageTable.front().Name, "Afar");
  EXPECT_EQ(LanguageTable.back().Name, "Zuni");
  const struct {
    const char* code;
    const char* name;
  } cases[] = {
      {"ina", "Interlingua (International Auxiliary language Association)"},
      {"iro", "Iroquoian uages"},
      {"mkh", "Mon-Kmer (Other)"},
      {"sun", "Sudanese"},
      {"fra", "French"},
      {"FRE", "French"},
      {"ssw", "Siswant"},
      {"en", ""},
      {"engl", ""},
      {"zzz", ""},
  };
  for (const auto& tested : cases) {
    EXPECT_EQ(TTagID3v2::LanguageNameFromCode(tested.code), tested.name) << tested.code;
  }
}

// UTF-16 texts of either byte order become UTF-8; 8-bit texts are kept byte for byte; only the
// first text of a frame counts.
TEST_F(TagId3v2TextFrames, EncodingsOfTexts) {
  read(Id3TagBuilder()
           .add(utf16Frame("TIT2", u"\u03A9mega \U0001F3B5"))
           .add(frame("TALB", "\x01" + utf16(u"Big \u00E9nd", true)))
           .add(latin1Frame("TPE2", "Caf\xE9"))
           .add(frame("TPE3", std::string("\0First\0Second", 13)))
           .add(frame("TPE4", "\x01" + std::string("\x41\x00\x00\x00", 4)))
           .build());
  EXPECT_EQ(tag.Texts().ContentDescription(), "\xCE\xA9mega \xF0\x9F\x8E\xB5");
  EXPECT_EQ(tag.Texts().Album(), "Big \xC3\xA9nd");
  EXPECT_EQ(tag.Texts().Band(), "Caf\xE9");
  EXPECT_EQ(tag.Texts().Conductor(), "First");
  EXPECT_EQ(tag.Texts().ModifiedBy(), "");  // no byte-order mark
}

// Every TXXX frame appends its pair, in frame order, duplicates included.
TEST_F(TagId3v2TextFrames, UserDefinedTextsAppendPairs) {
  read(Id3TagBuilder()
           .add(frame("TXXX", std::string("\0mood\0calm", 10)))
           .add(frame("TXXX", "\x01" + utf16(u"mood") + std::string(2, '\0') + utf16(u"\u00E9")))
           .add(frame("TXXX", std::string("\0only", 5)))
           .build());
  const TTagID3UDText& pairs = tag.UserDefinedText();
  ASSERT_EQ(pairs.ItemCount(), 3);
  EXPECT_EQ(pairs.ItemIndex(), 0);
  EXPECT_EQ(pairs.Description(), "mood");
  EXPECT_EQ(pairs.Value(), "calm");
  TTagID3UDText& selectable = tag.UserDefinedText();
  selectable.SetItemIndex(1);
  EXPECT_EQ(pairs.Description(), "mood");
  EXPECT_EQ(pairs.Value(), "\xC3\xA9");
  selectable.SetItemIndex(2);
  EXPECT_EQ(pairs.Description(), "only");
  EXPECT_EQ(pairs.Value(), "");
}
