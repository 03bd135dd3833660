#include "TagId3v2.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TagId3v2Fixture.h"

namespace {

// A tag with a title and an artist.
std::string titledTag(int major = 3, int revision = 0, int flags = 0) {
  return Id3TagBuilder()
      .version(major, revision)
      .flags(flags)
      .add(latin1Frame("TIT2", "Title"))
      .add(latin1Frame("TPE1", "Artist"))
      .build();
}

// The bytes an MCDI frame of content held, as the reader kept them.
std::string cdIdentifier(const TagProbe& tag) {
  return std::string(reinterpret_cast<const char*>(tag.CDIdentifier().data()),
                     static_cast<size_t>(tag.CDIdentifierLength()));
}

bool holdersEmpty(const TTagID3v2& tag) {
  return tag.Texts().ContentDescription().empty() && tag.Texts().Performers().Count() == 0;
}

}  // namespace

using TagId3v2 = Id3v2Test;

// Only a header whose computed version is exactly 3.0 has its frames walked; every tag sets its
// header fields.
TEST_F(TagId3v2, VersionDecidesWhetherFramesAreRead) {
  const struct {
    int major, revision;
    double version;
    bool walked;
  } cases[] = {
      {3, 0, 3.0, true},   {4, 0, 4.0, false},  {2, 0, 2.0, false},
      {3, 1, 3.01, false}, {2, 100, 3.0, true}, {1, 200, 3.0, true},
  };
  for (const auto& tested : cases) {
    SCOPED_TRACE(testing::Message() << tested.major << "." << tested.revision);
    const std::string tagBytes = titledTag(tested.major, tested.revision);
    read(tagBytes + "audio");
    EXPECT_TRUE(tag.TagPresent());
    EXPECT_DOUBLE_EQ(tag.Version(), tested.version);
    EXPECT_EQ(tag.TagSize(), static_cast<std::int32_t>(tagBytes.size() - 10));
    EXPECT_EQ(tag.Texts().ContentDescription(), tested.walked ? "Title" : "");
    EXPECT_EQ(tag.Texts().Performers().Count(), tested.walked ? 1 : 0);
  }
}

// The flag byte's top three bits set the three flags; the other bits are ignored.
TEST_F(TagId3v2, HeaderFlags) {
  read(titledTag(4, 0, 0xFF));
  EXPECT_TRUE(tag.Unsynchronisation());
  EXPECT_TRUE(tag.ExtendedHeader());
  EXPECT_TRUE(tag.Experimental());
  read(titledTag(3, 0, 0x1F));
  EXPECT_FALSE(tag.Unsynchronisation());
  EXPECT_FALSE(tag.ExtendedHeader());
  EXPECT_FALSE(tag.Experimental());
  EXPECT_EQ(tag.Texts().ContentDescription(), "Title");
}

// "ID3" must stand at the file's first byte, in capitals; anything else is a file without a tag.
TEST_F(TagId3v2, TagOnlyAtTheStartAndInCapitals) {
  const std::string tagBytes = titledTag();
  const std::string cases[] = {
      "id3" + tagBytes.substr(3),
      "audio data" + tagBytes,
      std::string("ID\0", 3) + tagBytes.substr(3),
      std::string(10, '\0'),
  };
  for (const std::string& file : cases) {
    read(titledTag());
    read(file);
    EXPECT_FALSE(tag.TagPresent());
    EXPECT_EQ(tag.TagSize(), 0);
    EXPECT_EQ(tag.Version(), 0.0);
    EXPECT_TRUE(holdersEmpty(tag));
  }
}

// A missing path after a full tag reads as a file without a tag, with no error, and so does a named
// pipe, which is never opened (an open would wait for a writer); assigning the same path again
// reads the file again.
TEST_F(TagId3v2, MissingPathResetsAndSamePathReadsAgain) {
  ASSERT_EQ(::mkfifo(folder.file("pipe.mp3").c_str(), 0600), 0);
  for (const std::string& missing : {folder.file("gone.mp3"), folder.file("pipe.mp3")}) {
    read(titledTag());
    tag.SetFileName(missing);
    EXPECT_FALSE(tag.TagPresent()) << missing;
    EXPECT_EQ(tag.TagSize(), 0) << missing;
    EXPECT_EQ(tag.FileName(), missing);
    EXPECT_TRUE(holdersEmpty(tag)) << missing;
  }

  const std::string path = folder.write("same.mp3", titledTag());
  tag.SetFileName(path);
  folder.write("same.mp3", Id3TagBuilder().add(latin1Frame("TIT2", "Changed")).build());
  tag.SetFileName(path);
  EXPECT_EQ(tag.Texts().ContentDescription(), "Changed");
}

// A folder passes the existence test but cannot be opened: the file-open error names it, the
// previous values stay, TagSize is 0 and FileName the new path.
TEST_F(TagId3v2, FolderRaisesTheFileOpenError) {
  read(titledTag());
  try {
    tag.SetFileName(folder.path());
    ADD_FAILURE() << "no error";
  } catch (const EFOpenError& error) {
    EXPECT_NE(error.Message.find("\"" + folder.path() + "\""), std::string::npos) << error.Message;
  }
  EXPECT_EQ(tag.FileName(), folder.path());
  EXPECT_EQ(tag.TagSize(), 0);
  EXPECT_TRUE(tag.TagPresent());
  EXPECT_EQ(tag.Texts().ContentDescription(), "Title");
}

// Files shorter than their header, or than a plain tag's stated size, raise "Stream read error";
// a short header leaves TagPresent as before, a short tag leaves its header fields set.
TEST_F(TagId3v2, ShortFilesRaiseStreamReadError) {
  read(titledTag());
  EXPECT_EQ(readError("ID3\x03"), "Stream read error");
  EXPECT_TRUE(tag.TagPresent());
  EXPECT_TRUE(holdersEmpty(tag));

  const std::string tagBytes = titledTag();
  EXPECT_EQ(readError(tagBytes.substr(0, tagBytes.size() - 1)), "Stream read error");
  EXPECT_TRUE(tag.TagPresent());
  EXPECT_DOUBLE_EQ(tag.Version(), 3.0);
  EXPECT_EQ(tag.TagSize(), static_cast<std::int32_t>(tagBytes.size() - 10));
  EXPECT_TRUE(holdersEmpty(tag));

  // The largest stated size costs no memory before the file's shortness is found.
  EXPECT_EQ(readError(Id3TagBuilder().statedSize(0x0FFFFFFF).add("tiny").build()),
            "Stream read error");
  EXPECT_EQ(tag.TagSize(), 0x0FFFFFFF);
}

// Unsynchronisation drops each $00 that follows an $FF, wherever it stands (the 500th stored byte
// included) and however the $FF bytes follow each other; TagSize counts the stored bytes.
TEST_F(TagId3v2, UnsynchronisationIsRemoved) {
  const struct {
    const char* name;
    std::string stored;
    std::string restored;
  } cases[] = {
      {"FF 00 00", bytes({0xFF, 0x00, 0x00}), bytes({0xFF, 0x00})},
      {"FF FF 00", bytes({0xFF, 0xFF, 0x00}), bytes({0xFF, 0xFF})},
      {"FF E0", unsynchronised(bytes({0xFF, 0xE0, 0x41})), bytes({0xFF, 0xE0, 0x41})},
      {"no FF", "plain", "plain"},
      // The frame header takes the tag data's first 10 bytes: content byte 489 is the 500th.
      {"FF ends chunk", std::string(489, 'a') + bytes({0xFF, 0x00}) + "b",
       std::string(489, 'a') + bytes({0xFF}) + "b"},
      {"FF 00 inside a chunk", std::string(300, 'a') + bytes({0xFF, 0x00}) + "b",
       std::string(300, 'a') + bytes({0xFF}) + "b"},
      {"FF 00 FF 00", bytes({0xFF, 0x00, 0xFF, 0x00, 0x41}), bytes({0xFF, 0xFF, 0x41})},
      {"runs between", "ab" + bytes({0xFF, 0x00}) + "cd" + bytes({0xFF, 0xFF, 0x00, 0x00}) + "e",
       "ab" + bytes({0xFF}) + "cd" + bytes({0xFF, 0xFF, 0x00}) + "e"},
  };
  for (const auto& tested : cases) {
    SCOPED_TRACE(tested.name);
    const std::string body =
        frameStating("MCDI", static_cast<std::uint32_t>(tested.restored.size()), tested.stored) +
        std::string(11, '\0');
    read(Id3TagBuilder().flags(0x80).add(body).build());
    EXPECT_TRUE(tag.Unsynchronisation());
    EXPECT_EQ(tag.TagSize(), static_cast<std::int32_t>(body.size()));
    EXPECT_EQ(cdIdentifier(tag), tested.restored);
  }
}

// An unsynchronised tag whose stated size runs past the end of the file is read as far as the
// file goes, without an error; the builder's own unsynchronisation reads back.
TEST_F(TagId3v2, UnsynchronisedTagLongerThanTheFileReadsWhatIsThere) {
  read(Id3TagBuilder()
           .unsynchronise()
           .add(latin1Frame("TIT2", "\xFF\xFF title \xFF"))
           .add(latin1Frame("TPE1", "Artist"))
           .statedSize(5000)
           .build());
  EXPECT_EQ(tag.Texts().ContentDescription(), "\xFF\xFF title \xFF");
  EXPECT_EQ(tag.Texts().Performers().Strings(0), "Artist");
  EXPECT_EQ(tag.TagSize(), 5000);
}

// The walk: zero-size frames give an empty window and the walk goes on; a header in the last 10
// bytes is never read; a frame that does not fit ends the walk, earlier frames kept; flags and
// padding have no effect.
TEST_F(TagId3v2, FrameWalkRules) {
  const std::string title = latin1Frame("TIT2", "Title");
  const std::string artist = latin1Frame("TPE1", "Artist");
  const struct {
    const char* name;
    std::string body;
    std::string title;
    int performers;
  } cases[] = {
      {"zero-size frame", title + frame("TIT2", "") + artist, "", 1},
      {"zero-size frame in the last 10 bytes", title + frame("TIT2", ""), "Title", 0},
      {"same with one byte after it", title + frame("TIT2", "") + bytes({0}), "", 0},
      {"frame larger than the rest",
       title + frameStating("TPE1", 100, std::string("\0Artist", 7)) + artist, "Title", 0},
      {"size with its top bit set",
       title + frameStating("TPE1", 0x80000007, std::string("\0Artist", 7)), "Title", 0},
      {"compression and encryption flags",
       frame("TIT2", std::string("\0Title", 6), 0x00C0) + artist, "Title", 1},
      {"unknown and version 2.4 frames",
       frame("XXXX", "junk") + latin1Frame("TDRC", "2020") + title, "Title", 0},
      {"three-character ID", frame(std::string("TT2\0", 4), std::string("\0Title", 6)), "Title", 0},
      {"padding", title + artist + std::string(1000, '\0'), "Title", 1},
      {"odd padding", title + artist + std::string(7, '\0'), "Title", 1},
      {"padding between frames", title + std::string(20, '\0') + artist, "Title", 1},
  };
  for (const auto& tested : cases) {
    SCOPED_TRACE(tested.name);
    read(Id3TagBuilder().add(tested.body).build());
    EXPECT_EQ(tag.Texts().ContentDescription(), tested.title);
    EXPECT_EQ(tag.Texts().Performers().Count(), tested.performers);
  }
}

// The extended header is passed over by its stated size; one that does not fit stops the walk.
TEST_F(TagId3v2, ExtendedHeaderIsSkipped) {
  const std::string title = latin1Frame("TIT2", "Title");
  const struct {
    const char* name;
    std::string body;
    std::string title;
  } cases[] = {
      {"size 6: ten bytes passed over", bigEndian32(6) + std::string(6, 'x') + title, "Title"},
      {"size 0", bigEndian32(0) + title, "Title"},
      {"size larger than the rest", bigEndian32(100) + title, ""},
      {"negative size", bigEndian32(0xFFFFFFF0) + title, ""},
      {"fewer than 4 bytes", std::string(3, '\0'), ""},
  };
  for (const auto& tested : cases) {
    SCOPED_TRACE(tested.name);
    read(Id3TagBuilder().flags(0x40).add(tested.body).build());
    EXPECT_EQ(tag.Texts().ContentDescription(), tested.title);
  }
}

// MCDI keeps at most 804 bytes; a later MCDI frame overwrites from the start.
TEST_F(TagId3v2, CDIdentifierKeepsAtMost804Bytes) {
  std::string content(900, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i % 251);
  read(Id3TagBuilder().add(frame("MCDI", content)).add(latin1Frame("TIT2", "After")).build());
  EXPECT_EQ(tag.CDIdentifierLength(), 804);
  EXPECT_EQ(cdIdentifier(tag), content.substr(0, 804));
  EXPECT_EQ(tag.Texts().ContentDescription(), "After");

  read(Id3TagBuilder().add(frame("MCDI", content)).add(frame("MCDI", "new")).build());
  EXPECT_EQ(cdIdentifier(tag), "new");
  EXPECT_EQ(tag.CDIdentifier()[3], content[3]);

  read(titledTag());
  EXPECT_EQ(tag.CDIdentifierLength(), 0);
  EXPECT_EQ(tag.CDIdentifier()[3], 0);
}

// A failing frame ends the read with its error; the frames before it stay, the ones after it are
// not read, and the next read starts afresh.
TEST_F(TagId3v2, FrameErrorEndsTheReadAndKeepsEarlierFrames) {
  const std::string file = Id3TagBuilder()
                               .add(latin1Frame("TIT2", "Title"))
                               .add(latin1Frame("TSIZ", "big"))
                               .add(latin1Frame("TPE1", "Artist"))
                               .build();
  EXPECT_EQ(readError(file), "'big' is not a valid integer value");
  EXPECT_EQ(tag.Texts().ContentDescription(), "Title");
  EXPECT_EQ(tag.Texts().Performers().Count(), 0);
  read(titledTag());
  EXPECT_EQ(tag.Texts().Performers().Count(), 1);
}
