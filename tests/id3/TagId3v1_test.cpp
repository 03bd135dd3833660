#include "TagId3v1.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "AudioFiles.h"
#include "TempDir.h"

namespace {

// A 128-byte trailer with the given marker and fields.
std::string trailer(const std::string& title, const std::string& artist = "Artist",
                    std::uint8_t genre = 17, const std::string& comment = "Comment",
                    const std::string& marker = "TAG") {
  return Id3v1Trailer(title, artist, "Album", "1999", comment, genre, marker);
}

const std::string kAudio(1000, '\x55');

struct Read {
  bool hasTag;
  std::string songName, artist, album, year, comment;
  TGenre genre;
};

Read readFile(const std::string& path) {
  TTagId3v1 tag;
  tag.SetFileName(path);
  return {tag.HasTag(), tag.SongName(), tag.Artist(), tag.Album(),
          tag.Year(),   tag.Comment(),  tag.Genre()};
}

}  // namespace

// The genre values keep their published numbers; the names follow the naming rule.
static_assert(grBlues == 0 && grClassicRock == 1 && grHipHop == 7 && grRandB == 14);
static_assert(grJazzFunk == 29 && grAlternRock == 40 && grTop40 == 60 && grPopFunk == 62);
static_assert(grPsychadelic == 67 && grLoFi == 71 && grRockandRoll == 78 && grHardRock == 79);
static_assert(grFolk == 80 && grBebob == 85 && grAvantgarde == 90 && grAcapella == 123);
static_assert(grDanceHall == 125 && grNone == 126 && sizeof(TGenre) == 1);

// Only the last 128 bytes count, and only when they begin with the exact upper-case marker.
TEST(TagId3v1, TrailerIsFoundOnlyAtTheEndWithItsExactMarker) {
  TempDir dir;
  const struct {
    const char* name;
    std::string bytes;
    bool hasTag;
  } cases[] = {
      {"audio and trailer", kAudio + trailer("Title"), true},
      {"exactly 128 bytes", trailer("Title"), true},
      {"127 bytes", trailer("Title").substr(1), false},
      {"empty file", "", false},
      {"lower-case marker", kAudio + trailer("Title", "A", 17, "C", "tag"), false},
      {"mixed-case marker", kAudio + trailer("Title", "A", 17, "C", "Tag"), false},
      {"trailer not at the end", trailer("Title") + "x", false},
  };
  for (const auto& c : cases) {
    const Read read = readFile(dir.write(c.name, c.bytes));
    EXPECT_EQ(read.hasTag, c.hasTag) << c.name;
    if (c.hasTag) {
      EXPECT_EQ(read.songName, "Title") << c.name;
      EXPECT_EQ(read.artist, "Artist") << c.name;
      EXPECT_EQ(read.album, "Album") << c.name;
      EXPECT_EQ(read.year, "1999") << c.name;
      EXPECT_EQ(read.comment, "Comment") << c.name;
      EXPECT_EQ(read.genre, grRock) << c.name;
    } else {
      EXPECT_EQ(read.songName + read.artist + read.album + read.year + read.comment, "") << c.name;
      EXPECT_EQ(read.genre, grNone) << c.name;
    }
  }
}

// A field's text is its bytes up to the first zero byte, untrimmed and unconverted.
TEST(TagId3v1, FieldTextsEndAtTheFirstZeroByte) {
  TempDir dir;
  const std::string thirty = "abcdefghijklmnopqrstuvwxyz0123";
  const struct {
    std::string title, expected;
  } cases[] = {
      {thirty, thirty},
      {"Song" + std::string(26, ' '), "Song" + std::string(26, ' ')},
      {std::string("\0Hidden", 7), ""},
      {std::string("Ab\0cd", 5), "Ab"},
      {"Caf\xE9 \xFF\x80", "Caf\xE9 \xFF\x80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readFile(dir.write("f", kAudio + trailer(c.title))).songName, c.expected) << c.title;
  }
  // A year of four digits fills its field; the byte after it belongs to the comment.
  std::string block = trailer("T");
  block.replace(93, 5, "2024X");
  const Read read = readFile(dir.write("y", block));
  EXPECT_EQ(read.year, "2024");
  EXPECT_EQ(read.comment.substr(0, 1), "X");
}

// The ID3v1.1 track byte after the comment's zero byte is part of no property.
TEST(TagId3v1, TrackByteOfId3v11IsNotRead) {
  TempDir dir;
  const std::string comment = std::string(28, 'c') + '\0' + '\x07';
  const Read read = readFile(dir.write("v11", kAudio + trailer("T", "A", 0, comment)));
  EXPECT_EQ(read.comment, std::string(28, 'c'));
  EXPECT_EQ(read.genre, grBlues);
}

// Genre bytes 0..125 are genres; every byte from 126 up gives grNone.
TEST(TagId3v1, GenreByteMapsIntoTheGenreList) {
  TempDir dir;
  const struct {
    std::uint8_t byte;
    TGenre genre;
  } cases[] = {{0, grBlues},  {79, grHardRock}, {80, grFolk},  {125, grDanceHall},
               {126, grNone}, {127, grNone},    {200, grNone}, {255, grNone}};
  for (const auto& c : cases) {
    EXPECT_EQ(readFile(dir.write("g", kAudio + trailer("T", "A", c.byte))).genre, c.genre)
        << int(c.byte);
  }
}

// A new reader is empty with genre 0.
TEST(TagId3v1, StartsEmpty) {
  TTagId3v1 tag;
  EXPECT_EQ(tag.FileName(), "");
  EXPECT_EQ(tag.SongName() + tag.Artist() + tag.Album() + tag.Year() + tag.Comment(), "");
  EXPECT_EQ(tag.Genre(), grBlues);
  EXPECT_FALSE(tag.HasTag());
}

// The same path is read once, while HasTag looks at the file as it is now.
TEST(TagId3v1, SamePathIsNotReadAgainButHasTagIs) {
  TempDir dir;
  const std::string path = dir.write("song.mp3", kAudio + trailer("Old"));
  TTagId3v1 tag;
  tag.SetFileName(path);
  EXPECT_EQ(tag.SongName(), "Old");
  dir.write("song.mp3", kAudio + trailer("New"));
  tag.SetFileName(path);
  EXPECT_EQ(tag.SongName(), "Old");
  EXPECT_TRUE(tag.HasTag());
  dir.write("song.mp3", kAudio);
  EXPECT_FALSE(tag.HasTag());
  EXPECT_EQ(tag.SongName(), "Old");
  // The comparison is exact: another spelling of the same file reads it anew.
  dir.write("song.mp3", kAudio + trailer("New"));
  tag.SetFileName(dir.path() + "//song.mp3");
  EXPECT_EQ(tag.SongName(), "New");
}

// A path that does not exist clears the values; assigning it again changes nothing.
TEST(TagId3v1, MissingPathClearsOnceAndIsThenKept) {
  TempDir dir;
  TTagId3v1 tag;
  tag.SetFileName(dir.write("song.mp3", kAudio + trailer("Title")));
  const std::string missing = dir.file("missing.mp3");
  tag.SetFileName(missing);
  EXPECT_EQ(tag.FileName(), missing);
  EXPECT_EQ(tag.SongName() + tag.Artist() + tag.Album() + tag.Year() + tag.Comment(), "");
  EXPECT_EQ(tag.Genre(), grNone);
  EXPECT_FALSE(tag.HasTag());
  tag.SetArtist("Mine");
  tag.SetGenre(grPop);
  tag.SetFileName(missing);
  EXPECT_EQ(tag.Artist(), "Mine");
  EXPECT_EQ(tag.Genre(), grPop);
  tag.SetFileName(dir.path());
  EXPECT_EQ(tag.Artist(), "");
  EXPECT_FALSE(tag.HasTag());
}

// A file that another program holds locked for writing reads as having no trailer.
TEST(TagId3v1, FileLockedByAWriterHasNoTrailer) {
  TempDir dir;
  const std::string path = dir.write("song.mp3", kAudio + trailer("Title"));
  const int writer = ::open(path.c_str(), O_WRONLY);
  ASSERT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);
  TTagId3v1 tag;
  tag.SetFileName(path);
  EXPECT_EQ(tag.SongName(), "");
  EXPECT_FALSE(tag.HasTag());
  ::close(writer);
  EXPECT_TRUE(tag.HasTag());
}
