// Files tagged by an independent tool (mutagen, tests/data/make_id3v2_fixtures.py) read back as
// that tool wrote them.
#include <gtest/gtest.h>

#include "TagId3v2Fixture.h"
#include "graphics/JpegImage.h"

namespace {

std::string fixture(const std::string& name) { return std::string(BRINDLE_TEST_DATA) + "/" + name; }

}  // namespace

using TagId3v2Fixtures = Id3v2Test;

// 8-bit frames keep their ISO-8859-1 bytes; the tool's two artists, written as "A/B", give two
// performers; the other frames reach their holders.
TEST_F(TagId3v2Fixtures, Latin1Frames) {
  tag.SetFileName(fixture("id3v2-latin1.mp3"));
  ASSERT_TRUE(tag.TagPresent());
  EXPECT_DOUBLE_EQ(tag.Version(), 3.0);
  EXPECT_EQ(tag.TagSize(), 233);
  EXPECT_EQ(tag.Texts().ContentDescription(), "Caf\xE9 au lait");
  ASSERT_EQ(tag.Texts().Performers().Count(), 2);
  EXPECT_EQ(tag.Texts().Performers().Strings(0), "A");
  EXPECT_EQ(tag.Texts().Performers().Strings(1), "B");
  EXPECT_EQ(tag.Texts().Album(), "Album");
  EXPECT_EQ(tag.Texts().TrackNumber(), "3/12");
  EXPECT_EQ(tag.Texts().Year(), "2003");
  EXPECT_EQ(tag.UserDefinedText().Description(), "mood");
  EXPECT_EQ(tag.UserDefinedText().Value(), "calm");
  EXPECT_EQ(tag.Web().OfficialArtist(), "http://artist.example/");
  EXPECT_EQ(tag.Popularimeter().UserEmail(), "me@example.org");
  EXPECT_EQ(tag.Popularimeter().Rating(), 196);
  EXPECT_EQ(tag.Popularimeter().Counter(), 42);
  EXPECT_EQ(tag.PlayCounter(), 7u);
}

// UTF-16 frames become UTF-8 text.
TEST_F(TagId3v2Fixtures, Utf16Frames) {
  tag.SetFileName(fixture("id3v2-utf16.mp3"));
  EXPECT_EQ(tag.Texts().ContentDescription(), "\xCE\xA9mega \xE2\x99\xAB");
  ASSERT_EQ(tag.Texts().Performers().Count(), 2);
  EXPECT_EQ(tag.Texts().Performers().Strings(0), "Zo\xC3\xAB");
  EXPECT_EQ(tag.Texts().Performers().Strings(1), "Ann");
  ASSERT_EQ(tag.Texts().Languages().Count(), 2);
  EXPECT_EQ(tag.Texts().Languages().Strings(0), "English");
  EXPECT_EQ(tag.Texts().Languages().Strings(1), "German");
  EXPECT_EQ(tag.UserDefinedWeb().Description(), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(tag.UserDefinedWeb().URL(), "http://summer.example/");
}

// The tool's JPEG cover loads as the front cover, and its temporary files are gone.
TEST_F(TagId3v2Fixtures, JpegCover) {
  tag.SetFileName(fixture("id3v2-cover.mp3"));
  EXPECT_EQ(tag.Texts().ContentDescription(), "Covered");
  EXPECT_EQ(tag.Images().Infos().CoverFront(), "Front");
  const auto* cover =
      dynamic_cast<const TJPEGImage*>(tag.Images().Pictures().CoverFront().Graphic());
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->Width(), 6);
  EXPECT_EQ(cover->Height(), 4);
  EXPECT_TRUE(tempEntries().empty());
}
