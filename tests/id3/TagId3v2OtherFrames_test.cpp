#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>

#include "TagId3v2Fixture.h"
#include "TestImages.h"
#include "base/DateTime.h"
#include "graphics/JpegImage.h"
#include "graphics/QtImage.h"

namespace {

std::string zero() { return std::string(1, '\0'); }

// An APIC frame's content.
std::string picture(const std::string& mimeType, int type, const std::string& description,
                    const std::string& data, int encoding = 0) {
  return std::string(1, static_cast<char>(encoding)) + mimeType + zero() +
         std::string(1, static_cast<char>(type)) + description +
         (encoding == 1 ? std::string(2, '\0') : zero()) + data;
}

std::string tagOf(std::initializer_list<std::string> frames) {
  Id3TagBuilder builder;
  for (const std::string& one : frames) builder.add(one);
  return builder.build();
}

}  // namespace

using TagId3v2OtherFrames = Id3v2Test;

// The eight URL link frames reach their properties whole; a later frame of a kind replaces.
TEST_F(TagId3v2OtherFrames, UrlFramesReachTheirProperties) {
  using Url = std::function<std::string(const TTagID3Web&)>;
  const std::pair<const char*, Url> properties[] = {
      {"WCOM", &TTagID3Web::CommercialInfo},
      {"WCOP", &TTagID3Web::LegalInfo},
      {"WOAF", &TTagID3Web::OfficialAudio},
      {"WOAR", &TTagID3Web::OfficialArtist},
      {"WOAS", &TTagID3Web::OfficialAudioSource},
      {"WORS", &TTagID3Web::InternetRadioStation},
      {"WPAY", &TTagID3Web::Payment},
      {"WPUB", &TTagID3Web::Publishers},
  };
  Id3TagBuilder builder;
  for (const auto& [id, property] : properties) {
    builder.add(frame(id, "http://old.example/"));
    builder.add(frame(id, std::string("http://") + id + ".example/"));
  }
  read(builder.add(frame("WOAF", "http://a.example/x12")).build());
  for (const auto& [id, property] : properties) {
    if (std::string(id) == "WOAF") continue;
    EXPECT_EQ(property(tag.Web()), std::string("http://") + id + ".example/") << id;
  }
  EXPECT_EQ(tag.Web().OfficialAudio(), "http://a.example/x12");
  EXPECT_EQ(tag.Web().OfficialAudio().size(), 20u);
}

// WXXX appends (description in the frame's encoding, URL as 8-bit text) for every frame.
TEST_F(TagId3v2OtherFrames, UserDefinedUrlsAppendPairs) {
  read(tagOf({
      frame("WXXX", "\x01" + utf16(u"Caf\u00E9") + std::string(2, '\0') + "http://x.example/\xE9"),
      frame("WXXX", zero() + "plain" + zero() + "http://y.example/"),
  }));
  TTagID3UDUrl& urls = tag.UserDefinedWeb();
  ASSERT_EQ(urls.ItemCount(), 2);
  EXPECT_EQ(urls.Description(), "Caf\xC3\xA9");
  EXPECT_EQ(urls.URL(), "http://x.example/\xE9");
  urls.SetItemIndex(1);
  EXPECT_EQ(urls.Description(), "plain");
  EXPECT_EQ(urls.URL(), "http://y.example/");
}

// APIC: a JPEG cover loads into its picture type with its description; a PNG, a link, a JPEG
// that libjpeg rejects and a subtype that is not a safe extension store only the description;
// nothing stays in the temporary folder.
TEST_F(TagId3v2OtherFrames, PicturesLoadByMimeType) {
  const struct {
    const char* name;
    std::string content;
    int type;
    std::string description;
    int width;  // 0: picture stays empty
  } cases[] = {
      {"jpeg", picture("image/jpeg", 3, "Front", TinyColourJpeg()), 3, "Front", 6},
      {"jpg, upper case", picture("IMAGE/JPG", 4, "Back", TinyGreyJpeg()), 4, "Back", 5},
      {"MIME type without /", picture("jpeg", 0, "Other", TinyColourJpeg()), 0, "Other", 6},
      {"bitmap", picture("image/bitmap", 5, "Leaflet", TinyBitmap()), 5, "Leaflet", 3},
      {"x-ms-bmp", picture("image/x-ms-bmp", 6, "Media", TinyBitmap()), 6, "Media", 3},
      {"icon", picture("image/ico", 1, "Icon", TinyIcon()), 1, "Icon", 2},
      {"metafile", picture("image/wmf", 20, "Logo", TinyWindowsMetafile()), 20, "Logo", 96},
      {"UTF-16 description", picture("image/jpeg", 7, utf16(u"\u00C9t\u00E9"), TinyColourJpeg(), 1),
       7, "\xC3\x89t\xC3\xA9", 6},
      {"png", picture("image/png", 3, "Front", "\x89PNG\r\n\x1a\n"), 3, "Front", 0},
      {"link", picture("-->", 3, "Link", "http://x.example/c.jpg"), 3, "Link", 0},
      {"rejected JPEG", picture("image/jpeg", 3, "Broken", "not a jpeg"), 3, "Broken", 0},
      {"path in the subtype", picture("image/../../jpg", 3, "Escape", TinyColourJpeg()), 3,
       "Escape", 6},
      {"nothing left of the subtype", picture("image/../", 3, "Dots", TinyColourJpeg()), 3, "Dots",
       0},
      {"long subtype", picture("image/abcdefghijkl", 3, "Long", "x"), 3, "Long", 0},
  };
  for (const auto& tested : cases) {
    SCOPED_TRACE(tested.name);
    read(tagOf({frame("APIC", tested.content)}));
    EXPECT_EQ(tag.Images().Infos().GetDescription(tested.type), tested.description);
    const TPicture& loaded = tag.Images().Pictures().Picture(tested.type);
    if (tested.width == 0) {
      EXPECT_TRUE(loaded.Empty());
    } else {
      ASSERT_FALSE(loaded.Empty());
      EXPECT_EQ(loaded.Graphic()->Width(), tested.width);
    }
    EXPECT_TRUE(tempEntries().empty());
  }
  // The subtype's path did not reach the folder above the temporary folder either.
  std::vector<std::string> besideTemp;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    besideTemp.push_back(entry.path().filename().string());
  }
  std::sort(besideTemp.begin(), besideTemp.end());
  EXPECT_EQ(besideTemp, (std::vector<std::string>{"tmp", "track.mp3"}));
}

// APIC frames that end after the MIME type or carry a type above 20 store nothing.
TEST_F(TagId3v2OtherFrames, PicturesWithoutPlaceStoreNothing) {
  read(tagOf({
      frame("APIC", zero() + "image/jpeg" + zero()),
      frame("APIC", picture("image/jpeg", 21, "Beyond", TinyColourJpeg())),
      frame("APIC", picture("image/jpeg", 255, "Beyond", TinyColourJpeg())),
  }));
  for (int type = 0; type < TTagIdPictures::Count; ++type) {
    EXPECT_EQ(tag.Images().Infos().GetDescription(type), "") << type;
    EXPECT_TRUE(tag.Images().Pictures().Picture(type).Empty()) << type;
  }
  EXPECT_TRUE(tempEntries().empty());
}

// A later APIC frame of a type replaces its description, and its picture only when it loads.
TEST_F(TagId3v2OtherFrames, LaterPictureOfATypeReplaces) {
  read(tagOf({
      frame("APIC", picture("image/jpeg", 3, "First", TinyColourJpeg())),
      frame("APIC", picture("image/jpeg", 3, "Second", TinyGreyJpeg())),
      frame("APIC", picture("image/jpeg", 4, "Good", TinyColourJpeg())),
      frame("APIC", picture("image/jpeg", 4, "Bad", "garbage")),
  }));
  EXPECT_EQ(tag.Images().Infos().CoverFront(), "Second");
  const auto* front =
      dynamic_cast<const TJPEGImage*>(tag.Images().Pictures().CoverFront().Graphic());
  ASSERT_NE(front, nullptr);
  EXPECT_TRUE(front->Grayscale());
  EXPECT_EQ(tag.Images().Infos().CoverBack(), "Bad");
  ASSERT_FALSE(tag.Images().Pictures().CoverBack().Empty());
  EXPECT_EQ(tag.Images().Pictures().CoverBack().Graphic()->Width(), 6);
  read(tagOf({latin1Frame("TIT2", "No pictures")}));
  EXPECT_TRUE(tag.Images().Pictures().CoverFront().Empty());
}

// When the system gives no temporary name (its folder is missing) the picture is skipped and the
// description stored, without an error.
TEST_F(TagId3v2OtherFrames, PictureWithoutTemporaryNameKeepsItsDescription) {
  setenv("TMPDIR", folder.file("missing").c_str(), 1);
  read(tagOf({frame("APIC", picture("image/jpeg", 3, "Front", TinyColourJpeg())),
              latin1Frame("TIT2", "After")}));
  EXPECT_EQ(tag.Images().Infos().CoverFront(), "Front");
  EXPECT_TRUE(tag.Images().Pictures().CoverFront().Empty());
  EXPECT_EQ(tag.Texts().ContentDescription(), "After");
}

// A picture file that cannot be created ends the read with the file-creation error, after the
// frames before it, and the system's empty file is deleted too.
TEST_F(TagId3v2OtherFrames, PictureFileErrorsEndTheRead) {
  // A temporary folder so deep that the system's name just fits the path length limit and the
  // picture name, five characters longer, does not.
  std::string deep = tempFolder();
  const size_t wanted = 4093 - std::string("/TagID3PicXXXXXX.tmp").size();
  while (deep.size() < wanted) {
    deep += "/" + std::string(std::min<size_t>(200, wanted - deep.size() - 1), 'd');
    ASSERT_EQ(mkdir(deep.c_str(), 0700), 0) << deep.size();
  }
  setenv("TMPDIR", deep.c_str(), 1);
  const std::string error = readError(
      tagOf({latin1Frame("TIT2", "Before"), frame("APIC", picture("image/abcdefgh", 3, "F", "x")),
             latin1Frame("TPE1", "After")}));
  EXPECT_EQ(error.rfind("Cannot create file", 0), 0u) << error;
  EXPECT_EQ(tag.Texts().ContentDescription(), "Before");
  EXPECT_EQ(tag.Texts().Performers().Count(), 0);
  EXPECT_TRUE(std::filesystem::is_empty(deep));
}

// IPLS appends every pair; a rest too short for a pair is not read.
TEST_F(TagId3v2OtherFrames, InvolvedPeopleAppendPairs) {
  read(tagOf({
      frame("IPLS", zero() + "producer" + zero() + "Ann" + zero() + "mix" + zero() + "Bo" +
                        std::string(2, '\0')),
      frame("IPLS", "\x01" + utf16(u"engineer") + std::string(2, '\0') + utf16(u"C\u00E9") +
                        std::string(2, '\0') + "\xFF\xFE\x41\x00"),
  }));
  TTagIdIpl& people = tag.InvolvedPeople();
  ASSERT_EQ(people.ItemCount(), 3);
  EXPECT_EQ(people.ItemIndex(), 0);
  EXPECT_EQ(people.Job(), "producer");
  EXPECT_EQ(people.Person(), "Ann");
  people.SetItemIndex(1);
  EXPECT_EQ(people.Job(), "mix");
  EXPECT_EQ(people.Person(), "Bo");
  people.SetItemIndex(2);
  EXPECT_EQ(people.Job(), "engineer");
  EXPECT_EQ(people.Person(), "C\xC3\xA9");
}

// PCNT and POPM counters are 4-byte big-endian numbers; other lengths give 0.
TEST_F(TagId3v2OtherFrames, CountersAndRating) {
  read(tagOf({frame("PCNT", bytes({0, 0, 1, 0})),
              frame("POPM", "me@example.org" + zero() + bytes({0xFF, 0, 0, 0, 0x2A}))}));
  EXPECT_EQ(tag.PlayCounter(), 256u);
  EXPECT_EQ(tag.Popularimeter().UserEmail(), "me@example.org");
  EXPECT_EQ(tag.Popularimeter().Rating(), 255);
  EXPECT_EQ(tag.Popularimeter().Counter(), 42);

  read(tagOf({frame("PCNT", bytes({0, 0, 0, 1, 0})), frame("POPM", "me@example.org" + zero()),
              frame("POPM", "you@example.org" + zero() + bytes({7, 0, 0, 0, 0, 1}))}));
  EXPECT_EQ(tag.PlayCounter(), 0u);
  EXPECT_EQ(tag.Popularimeter().UserEmail(), "you@example.org");
  EXPECT_EQ(tag.Popularimeter().Rating(), 7);
  EXPECT_EQ(tag.Popularimeter().Counter(), 0);

  read(tagOf({frame("POPM", "me@example.org" + zero())}));
  EXPECT_EQ(tag.Popularimeter().Rating(), 0);
  EXPECT_EQ(tag.Popularimeter().Counter(), 0);
}

// ETCO fills the event table from its format byte on; a second frame starts it again; unknown
// codes keep the entry's type; a short rest gives time stamp 0; the table never overflows.
TEST_F(TagId3v2OtherFrames, EventTimingCodes) {
  read(tagOf(
      {frame("ETCO", bytes({2, 0x02}) + bigEndian32(1000) + bytes({0xFD}) + bigEndian32(2000))}));
  EXPECT_EQ(tag.TimeStampFormat(), 2);
  ASSERT_EQ(tag.EventTimingCount(), 2);
  EXPECT_EQ(tag.EventTimings()[0].TimeStamp, 1000);
  EXPECT_EQ(tag.EventTimings()[0].EventType, etINTRO_START);
  EXPECT_EQ(tag.EventTimings()[1].TimeStamp, 2000);
  EXPECT_EQ(tag.EventTimings()[1].EventType, etAUDIO_END);

  read(tagOf({frame("ETCO", bytes({1, 0x05}) + bigEndian32(5)),
              frame("ETCO", bytes({1, 0x99}) + bigEndian32(7) + bytes({0xFE, 0, 1}))}));
  ASSERT_EQ(tag.EventTimingCount(), 4);
  EXPECT_EQ(tag.EventTimings()[0].EventType, etOUTRO_END);
  EXPECT_EQ(tag.EventTimings()[0].TimeStamp, 7);
  EXPECT_EQ(tag.EventTimings()[1].EventType, etFILE_END);
  EXPECT_EQ(tag.EventTimings()[1].TimeStamp, 0);

  std::string many = bytes({2});
  for (int i = 0; i < 1100; ++i) many += bytes({0x03}) + bigEndian32(static_cast<std::uint32_t>(i));
  read(tagOf({frame("ETCO", many), latin1Frame("TIT2", "After")}));
  EXPECT_EQ(tag.EventTimingCount(), 1001);
  EXPECT_EQ(tag.EventTimings()[1000].TimeStamp, 1000);
  EXPECT_EQ(tag.Texts().ContentDescription(), "After");

  read(tagOf({frame("ETCO", ""), latin1Frame("TIT2", "After")}));
  EXPECT_EQ(tag.EventTimingCount(), 0);
  EXPECT_EQ(tag.TimeStampFormat(), 2);
}

// OWNE: price, eight-digit purchase date and seller; a bad date gives 0 and is consumed only
// when all eight bytes are digits.
TEST_F(TagId3v2OtherFrames, Ownership) {
  const struct {
    const char* name;
    std::string content;
    TDateTime date;
    std::string seller;
  } cases[] = {
      {"date", zero() + "EUR9.99" + zero() + "20030415" + "Shop", EncodeDate(2003, 4, 15), "Shop"},
      {"invalid date", zero() + "EUR9.99" + zero() + "20031315" + "Shop", 0, "Shop"},
      {"letter in the date", zero() + "EUR9.99" + zero() + "2003x415Shop", 0, "2003x415Shop"},
      {"UTF-16 seller",
       "\x01"
       "EUR9.99" +
           zero() + "20030415" + utf16(u"S\u00E9ller"),
       EncodeDate(2003, 4, 15), "S\xC3\xA9ller"},
  };
  for (const auto& tested : cases) {
    SCOPED_TRACE(tested.name);
    read(tagOf({frame("OWNE", tested.content)}));
    EXPECT_EQ(tag.Owner().Price(), "EUR9.99");
    EXPECT_DOUBLE_EQ(tag.Owner().DatePurchased(), tested.date);
    EXPECT_EQ(tag.Owner().Seller(), tested.seller);
  }
  read(tagOf({latin1Frame("TIT2", "No owner")}));
  EXPECT_DOUBLE_EQ(tag.Owner().DatePurchased(), 2.0);
}

// COMM, GEOB, USER and USLT are read and dropped: they change nothing, and the frames after
// them are read.
TEST_F(TagId3v2OtherFrames, DroppedFramesChangeNothing) {
  read(tagOf({
      frame("COMM", zero() + "eng" + "short" + zero() + "A comment"),
      frame("GEOB",
            "\x01"
            "application/x" +
                zero() + utf16(u"f.bin") + std::string(2, '\0') + utf16(u"desc") +
                std::string(2, '\0') + "object"),
      frame("USER", zero() + "eng" + "Terms"),
      frame("USLT",
            "\x01"
            "eng" +
                utf16(u"") + std::string(2, '\0') + utf16(u"Lyrics")),
      latin1Frame("TIT2", "After"),
  }));
  EXPECT_EQ(tag.Texts().ContentDescription(), "After");
  EXPECT_EQ(tag.UserDefinedText().ItemCount(), 0);
  EXPECT_EQ(tag.Texts().Content(), "");
  EXPECT_EQ(tag.Texts().Languages().Count(), 0);
}
