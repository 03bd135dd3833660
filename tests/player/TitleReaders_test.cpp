#include <gtest/gtest.h>
#include <sys/stat.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "BR_Const.h"
#include "BR_Forms.h"
#include "BR_Main.h"
#include "BR_TitleReaders.h"
#include "Id3TagBuilder.h"
#include "PlayerFixture.h"
#include "TagId3v1.h"
#include "TempDir.h"
#include "base/Exceptions.h"

namespace {

std::string field(const std::string& text, size_t width) {
  std::string bytes = text.substr(0, width);
  bytes.resize(width, '\0');
  return bytes;
}

std::string trailer(const std::string& artist, const std::string& title) {
  return "TAG" + field(title, 30) + field(artist, 30) + field("", 30) + "1999" + field("", 30) +
         char(0);
}

// A reader that records being asked and answers as told.
struct FakeReader {
  bool hasTag;
  std::string text;
  std::vector<std::string>* asked;
  std::string name;

  TTitleReader entry(bool switchedOn) const {
    return {switchedOn, [*this](const std::string&) {
              asked->push_back(name);
              return TTagTitle{hasTag, text};
            }};
  }
};

// Asks the ID3v1 reader for the file at path, opened for it alone.
TTagTitle askID3v1(TTagId3v1& reader, const std::string& path) {
  TTrackFile track(path);
  return AskID3v1(reader, track);
}

}  // namespace

// The first switched-on reader with a tag gives the title, even when its text is the file name;
// switched-off readers are never asked; without any tag the title is the file name.
TEST(TitleFromReaders, PriorityAndSwitches) {
  const struct {
    bool firstOn, firstTag, secondOn, secondTag;
    const char* title;
    std::vector<std::string> asked;
  } cases[] = {
      {true, true, true, true, "first", {"first"}},
      {true, false, true, true, "second", {"first", "second"}},
      {false, true, true, true, "second", {"second"}},
      {true, false, true, false, "My.Song", {"first", "second"}},
      {true, false, false, true, "My.Song", {"first"}},
      {false, true, false, true, "My.Song", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> asked;
    const FakeReader first{c.firstTag, "first", &asked, "first"};
    const FakeReader second{c.secondTag, "second", &asked, "second"};
    EXPECT_EQ(
        TitleFromReaders({first.entry(c.firstOn), second.entry(c.secondOn)}, "/music/My.Song.mp3"),
        c.title);
    EXPECT_EQ(asked, c.asked);
  }
  std::vector<std::string> asked;
  const FakeReader named{true, "My.Song", &asked, "first"};
  const FakeReader other{true, "other", &asked, "second"};
  EXPECT_EQ(TitleFromReaders({named.entry(true), other.entry(true)}, "/m/My.Song.mp3"), "My.Song");
  EXPECT_EQ(asked, std::vector<std::string>{"first"});
}

// A reader's error leaves at once, unchanged, and the later readers are not asked.
TEST(TitleFromReaders, ReaderErrorsReachTheCaller) {
  bool secondAsked = false;
  const std::vector<TTitleReader> readers = {
      {true,
       [](const std::string&) -> TTagTitle { throw std::runtime_error("Stream read error"); }},
      {true,
       [&](const std::string&) {
         secondAsked = true;
         return TTagTitle{true, "x"};
       }},
  };
  EXPECT_THROW(TitleFromReaders(readers, "/m/a.mp3"), std::runtime_error);
  EXPECT_FALSE(secondAsked);
}

// The ID3v1 reader gives "Artist - Title", " - " for empty fields, no tag without a trailer, and
// reads the same path again when the file has changed.
TEST(AskID3v1, ReadsTheTrailerAfresh) {
  TempDir dir;
  TTagId3v1 reader;
  const std::string path = dir.write("a.mp3", std::string(300, 'x') + trailer("Band", "Song"));
  TTagTitle title = askID3v1(reader, path);
  EXPECT_TRUE(title.HasTag);
  EXPECT_EQ(title.Text, "Band - Song");

  dir.write("a.mp3", std::string(300, 'x') + trailer("", ""));
  title = askID3v1(reader, path);
  EXPECT_TRUE(title.HasTag);
  EXPECT_EQ(title.Text, " - ");

  dir.write("a.mp3", std::string(300, 'x'));
  EXPECT_FALSE(askID3v1(reader, path).HasTag);
  EXPECT_FALSE(askID3v1(reader, dir.file("missing.mp3")).HasTag);
}

namespace {
class ReadTitleTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    startPlayer();
  }
};
}  // namespace

// The window's title follows the ID3v1 switch under every priority value and falls back to the
// file name.
TEST_F(ReadTitleTest, SwitchesAndPriorities) {
  const std::string tagged =
      folder.write("Tagged.File.mp3", std::string(200, 'x') + trailer("Band", "Song"));
  const std::string plain = folder.write("Plain.mp3", std::string(200, 'x'));
  const struct {
    bool readId3v1;
    int priority;
    const std::string& path;
    const char* title;
  } cases[] = {
      {true, 0, tagged, "Band - Song"},  {true, 1, tagged, "Band - Song"},
      {true, 2, tagged, "Band - Song"},  {false, 0, tagged, "Tagged.File"},
      {false, 1, tagged, "Tagged.File"}, {true, 0, plain, "Plain"},
      {true, 1, plain, "Plain"},
  };
  PlayerState.ReadID3v2 = false;
  for (const auto& c : cases) {
    PlayerState.ReadID3v1 = c.readId3v1;
    PlayerState.ID3Priority = c.priority;
    EXPECT_EQ(frmMain->ReadTitle(c.path), c.title) << c.path << " priority " << c.priority;
  }
}

// With both readers on, the priority decides; an ID3v2 tag without performers (also one of
// another version, whose frames are not read) gives the file name, not the ID3v1 title. Each
// reader finds its tag whatever the reader asked before it read of the file.
TEST_F(ReadTitleTest, BothReadersByPriority) {
  const std::string v1 = std::string(200, 'x') + trailer("Band", "Song");
  const std::string v23 =
      Id3TagBuilder().add(latin1Frame("TPE1", "A/B") + latin1Frame("TIT2", "T")).build();
  const std::string both = folder.write("Both.mp3", v23 + v1);
  const std::string noPerformer =
      folder.write("NoArtist.mp3", Id3TagBuilder().add(latin1Frame("TIT2", "T")).build() + v1);
  const std::string v24 = folder.write(
      "Four.mp3", Id3TagBuilder().version(4, 0).add(latin1Frame("TPE1", "A")).build() + v1);
  const std::string onlyV23 = folder.write("OnlyV2.mp3", v23 + std::string(200, 'x'));
  const struct {
    bool readId3v2;
    int priority;
    const std::string& path;
    const char* title;
  } cases[] = {
      {true, 1, both, "A - T"},           {true, 2, both, "A - T"},
      {true, 0, both, "Band - Song"},     {false, 1, both, "Band - Song"},
      {true, 1, noPerformer, "NoArtist"}, {true, 1, v24, "Four"},
      {true, 0, v24, "Band - Song"},      {true, 0, onlyV23, "A - T"},
  };
  PlayerState.ReadID3v1 = true;
  for (const auto& c : cases) {
    PlayerState.ReadID3v2 = c.readId3v2;
    PlayerState.ID3Priority = c.priority;
    EXPECT_EQ(frmMain->ReadTitle(c.path), c.title) << c.path << " priority " << c.priority;
  }
}

// A tag read error while a row is appended still completes the row with its file name, length
// and path and marks the playlist changed; the error goes on to the caller.
TEST_F(ReadTitleTest, AppendTrackCompletesTheRowOnATagError) {
  const std::string tiny = folder.write("Tiny.mp3", "ID3");
  PlayerState.ReadID3v2 = true;
  PlayerState.ID3Priority = 1;
  EXPECT_THROW(frmMain->AppendTrack(tiny), EReadError);
  ASSERT_EQ(PlayerState.Count, 1);
  EXPECT_EQ(frmMain->gvPlaylist->GetCellAnsi(pcTitle, 0), "Tiny");
  EXPECT_EQ(frmMain->gvPlaylist->GetCellAnsi(pcLength, 0), "00:00");
  EXPECT_EQ(frmMain->gvPlaylist->GetCellAnsi(pcPath, 0), tiny);
  EXPECT_TRUE(PlayerState.Modified);
}

// A title joined from an ISO-8859-1 performer frame and a UTF-16 title frame shows the characters
// of both parts, and the reader's bytes stay as the frames gave them.
TEST_F(ReadTitleTest, MixedEncodingsShowEveryCharacter) {
  const std::string tag = Id3TagBuilder()
                              .add(latin1Frame("TPE1",
                                               "M\xF6tley Cr\xFC"
                                               "e") +
                                   utf16Frame("TIT2", u"Live \u2013 1990"))
                              .build();
  const std::string path = folder.write("Live.mp3", tag + std::string(200, 'x'));
  PlayerState.ReadID3v2 = true;
  PlayerState.ID3Priority = 1;
  PlayerState.FastAdd = true;
  EXPECT_EQ(frmMain->ReadTitle(path),
            "M\xF6tley Cr\xFC"
            "e - Live \xE2\x80\x93 1990");
  frmMain->AppendTrack(path);
  EXPECT_EQ(frmMain->gvPlaylist->GetCellText(pcTitle, 0),
            QString::fromUtf16(u"M\u00F6tley Cr\u00FCe - Live \u2013 1990"));
}

// A folder appended as a row (also one named like an audio file), and a folder as the start-up
// parameter, get their rows with the folder's name and "00:00" under both priorities: no tag is
// read and no error reaches the user.
TEST_F(ReadTitleTest, FolderRowsGetTheirNamesWithoutAnError) {
  const std::string music = folder.file("Music");
  const std::string album = folder.file("Album.mp3");
  for (const std::string& path : {music, album}) ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
  PlayerState.ReadID3v1 = true;
  PlayerState.ReadID3v2 = true;
  PlayerState.FastAdd = false;
  for (int priority : {0, 1}) {
    PlayerState.ID3Priority = priority;
    frmMain->AppendTrack(music);
    frmMain->AppendTrack(album);
  }
  for (int row = 0; row < 4; ++row) {
    EXPECT_EQ(frmMain->gvPlaylist->GetCellAnsi(pcTitle, row), row % 2 ? "Album" : "Music");
    EXPECT_EQ(frmMain->gvPlaylist->GetCellAnsi(pcLength, row), "00:00");
  }

  stopPlayer();
  startPlayer({music});
  ASSERT_EQ(PlayerState.Count, 1);
  EXPECT_EQ(frmMain->gvPlaylist->GetCellAnsi(pcTitle, 0), "Music");
  EXPECT_EQ(frmMain->gvPlaylist->GetCellPath(pcPath, 0), music);
  EXPECT_TRUE(errors.empty()) << errors.front();
}
