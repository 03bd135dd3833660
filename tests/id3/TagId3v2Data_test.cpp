/*
 * Checks the in-memory holders of ID3v2 tag values, with no file or parser involved. The text
 * holder is read-only from outside, so a derived class fills its protected fields before the test
 * clears them. The three pair holders share one set of typed tests, which reach their differently
 * named getters through a small adapter. The other tests cover the freely writable holders and the
 * picture tables, where identity matters as much as content: Clear must empty the entries without
 * replacing them.
 */
#include "TagId3v2Data.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "base/Exceptions.h"

namespace {

// Writes every value of the text holder, as the frame reader does.
class FilledText : public TTagID3Text {
 public:
  // Goes to the protected fields because the getters cannot be assigned to. A new string field
  // needs an entry here and in allTexts, and the count of 27 in the clearing test raised.
  void fill() {
    for (std::string* text : {&album_,
                              &copyright_,
                              &date_,
                              &encodedBy_,
                              &time_,
                              &contentGroup_,
                              &contentDescription_,
                              &subTitle_,
                              &initialKey_,
                              &length_,
                              &originalTitle_,
                              &originalFileName_,
                              &originalReleaseYear_,
                              &fileOwner_,
                              &band_,
                              &conductor_,
                              &modifiedBy_,
                              &partOf_,
                              &publisher_,
                              &trackNumber_,
                              &recordingDate_,
                              &internetRadioName_,
                              &internetRadioOwner_,
                              &isrc_,
                              &encodingSoftware_,
                              &year_,
                              &content_}) {
      *text = "value";
    }
    // Each value differs from what Clear leaves (0 or the unknown type), so a field that Clear
    // forgets shows up.
    bpm_ = 120;
    playlistDelay_ = 5;
    size_ = 4096;
    fileType_ = ftMPG3;
    mediaType_ = mtDAT_32KHZ_12B_4CH;
    for (TStringList* list : lists()) list->Add("entry");
  }
  // Points at the holder's own lists, so adding through these pointers fills the holder itself.
  std::vector<TStringList*> lists() {
    return {&Composer(),          &Lyricists(),       &Languages(),
            &OriginalLyricists(), &OriginalArtists(), &Performers()};
  }
  // Joins the texts through the public getters: a single leftover anywhere makes the result
  // non-empty.
  std::string allTexts() const {
    return Album() + Copyright() + Date() + EncodedBy() + Time() + ContentGroup() +
           ContentDescription() + SubTitle() + InitialKey() + Length() + OriginalTitle() +
           OriginalFileName() + OriginalReleaseYear() + FileOwner() + Band() + Conductor() +
           ModifiedBy() + PartOf() + Publisher() + TrackNumber() + RecordingDate() +
           InternetRadioName() + InternetRadioOwner() + ISRC() + EncodingSoftware() + Year() +
           Content();
  }
};

// The least a picture can hold: a 1 x 1 graphic that needs no image data, enough to make TPicture
// non-empty.
class TestGraphic : public TGraphic {
 public:
  int Width() const override { return 1; }
  int Height() const override { return 1; }
  void LoadFromStream(TStream&) override {}
};

// Left undefined on purpose of the type list: a holder listed without its own specialization does
// not compile.
template <typename Holder>
struct Pair;
template <>
struct Pair<TTagID3UDText> {
  static std::string first(const TTagID3UDText& h) { return h.Description(); }
  static std::string second(const TTagID3UDText& h) { return h.Value(); }
  static void setFirst(TTagID3UDText& h, const std::string& v) { h.SetDescription(v); }
};
template <>
struct Pair<TTagID3UDUrl> {
  static std::string first(const TTagID3UDUrl& h) { return h.Description(); }
  static std::string second(const TTagID3UDUrl& h) { return h.URL(); }
  static void setFirst(TTagID3UDUrl& h, const std::string& v) { h.SetDescription(v); }
};
template <>
struct Pair<TTagIdIpl> {
  static std::string first(const TTagIdIpl& h) { return h.Job(); }
  static std::string second(const TTagIdIpl& h) { return h.Person(); }
  static void setFirst(TTagIdIpl& h, const std::string& v) { h.SetJob(v); }
};

// The framework builds a fresh fixture for each test, so each one starts with an empty holder. The
// tests write this->holder because the base class depends on the type parameter.
template <typename Holder>
class PairHolder : public ::testing::Test {
 protected:
  using P = Pair<Holder>;
  Holder holder;
};
using PairHolderTypes = ::testing::Types<TTagID3UDText, TTagID3UDUrl, TTagIdIpl>;
TYPED_TEST_SUITE(PairHolder, PairHolderTypes);

}  // namespace

// Read-only values offer no way to write them; pictures stay the holder's own objects.
static_assert(!std::is_assignable_v<decltype(std::declval<TTagID3Text&>().Album()), std::string>);
// decltype keeps the value category: a getter returning int& would be assignable and stop the
// build, while an int by value is not. For a class type such as std::string, returning a plain
// value would still count as assignable.
static_assert(!std::is_assignable_v<decltype(std::declval<TTagID3Text&>().BPM()), int>);
static_assert(
    !std::is_assignable_v<decltype(std::declval<TTagID3Text&>().FileType()), TTagID3FileType>);
static_assert(!std::is_assignable_v<decltype(std::declval<TTagIdIpl&>().ItemCount()), int>);
// Ruling out assignment from an rvalue rules out copy assignment too, since a const reference
// would also bind to it.
static_assert(!std::is_assignable_v<TPicture&, TPicture&&>);

// Add appends a pair and selects the first one; ItemCount counts the pairs.
TYPED_TEST(PairHolder, AddSelectsTheFirstPair) {
  using P = typename TestFixture::P;
  this->holder.Add("job one", "person one");
  // The second Add selects index 0 again, not the pair just added.
  this->holder.Add("job two", "person two");
  EXPECT_EQ(this->holder.ItemCount(), 2);
  EXPECT_EQ(this->holder.ItemIndex(), 0);
  EXPECT_EQ(P::first(this->holder), "job one");
  EXPECT_EQ(P::second(this->holder), "person one");
  this->holder.SetItemIndex(1);
  EXPECT_EQ(P::first(this->holder), "job two");
  EXPECT_EQ(P::second(this->holder), "person two");
  // The copies are free to change; the list keeps its pair.
  P::setFirst(this->holder, "changed");
  EXPECT_EQ(P::first(this->holder), "changed");
  // Selecting the index that is already current still copies the pair from the list again, which
  // discards the edit.
  this->holder.SetItemIndex(1);
  EXPECT_EQ(P::first(this->holder), "job two");
}

// Selecting past the end empties the copies; a negative index raises and keeps them.
TYPED_TEST(PairHolder, SelectingOutsideThePairs) {
  using P = typename TestFixture::P;
  this->holder.Add("a", "b");
  // With one pair, index 1 is the first one past the end; it is accepted and kept as the
  // selection.
  this->holder.SetItemIndex(1);
  EXPECT_EQ(this->holder.ItemIndex(), 1);
  EXPECT_EQ(P::first(this->holder) + P::second(this->holder), "");
  // Brings "a" and "b" back into the copies, so the checks after the exception can tell kept
  // values from emptied ones.
  this->holder.SetItemIndex(0);
  try {
    this->holder.SetItemIndex(-1);
    FAIL() << "negative index accepted";
  } catch (const EListError& error) {
    EXPECT_EQ(error.Message, "List index out of bounds (-1)");
  }
  // The new index is stored although the selection raised, so ItemIndex reads -1 while the copies
  // still show pair 0.
  EXPECT_EQ(this->holder.ItemIndex(), -1);
  EXPECT_EQ(P::first(this->holder), "a");
  EXPECT_EQ(P::second(this->holder), "b");
}

// Clear removes the pairs but keeps the selection until the next one.
TYPED_TEST(PairHolder, ClearKeepsTheSelection) {
  using P = typename TestFixture::P;
  this->holder.Add("a", "b");
  this->holder.Add("c", "d");
  this->holder.SetItemIndex(1);
  this->holder.Clear();
  EXPECT_EQ(this->holder.ItemCount(), 0);
  // Only the list is emptied: index 1 and the copies of "c" and "d" outlive their pair.
  EXPECT_EQ(this->holder.ItemIndex(), 1);
  EXPECT_EQ(P::first(this->holder), "c");
  // With no pairs left even index 0 lies past the end, so this empties the copies.
  this->holder.SetItemIndex(0);
  EXPECT_EQ(P::first(this->holder) + P::second(this->holder), "");
  this->holder.Add("e", "f");
  EXPECT_EQ(P::first(this->holder), "e");
}

// Clearing the text holder empties all 38 values and keeps the six list objects.
TEST(TagId3v2Data, TextClearResetsEveryValue) {
  FilledText text;
  text.fill();
  const TStringList* performers = &text.Performers();
  // Guards the check after Clear: 27 texts of 5 characters give 135, and a text that was not
  // filled, or is missing from allTexts, would make it shorter.
  ASSERT_EQ(text.allTexts().size(), 27 * std::string("value").size());
  ASSERT_EQ(text.Performers().Count(), 1);
  text.Clear();
  EXPECT_EQ(text.allTexts(), "");
  EXPECT_EQ(text.BPM(), 0);
  EXPECT_EQ(text.PlaylistDelay(), 0);
  EXPECT_EQ(text.Size(), 0);
  EXPECT_EQ(text.FileType(), ftUNKNOWN);
  EXPECT_EQ(text.MediaType(), mtUNKNOWN);
  for (TStringList* list : text.lists()) EXPECT_EQ(list->Count(), 0);
  // The same address as before Clear, so a reference a caller took to the list stays valid.
  EXPECT_EQ(&text.Performers(), performers);
}

// The URL, owner and popularimeter values are freely writable; their Clear empties them, and the
// owner's purchase date becomes 1900-01-01.
TEST(TagId3v2Data, WritableHoldersClear) {
  TTagID3Web web;
  web.SetPayment("http://pay");
  web.SetOfficialAudio("http://audio");
  web.SetPublishers("http://pub");
  EXPECT_EQ(web.Payment(), "http://pay");
  web.Clear();
  EXPECT_EQ(web.CommercialInfo() + web.LegalInfo() + web.OfficialAudio() + web.OfficialArtist() +
                web.OfficialAudioSource() + web.InternetRadioStation() + web.Payment() +
                web.Publishers(),
            "");

  TTagID3Owner owner;
  EXPECT_EQ(owner.DatePurchased(), 0);
  owner.SetPrice("EUR9.99");
  owner.SetSeller("Shop");
  owner.SetDatePurchased(37726);
  EXPECT_EQ(owner.Price(), "EUR9.99");
  owner.Clear();
  EXPECT_EQ(owner.Price() + owner.Seller(), "");
  // Dates count days, and 2 stands for 1900-01-01. A cleared owner therefore differs from a new
  // one, whose date is 0.
  EXPECT_EQ(owner.DatePurchased(), 2.0);

  TTagID3Popularimeter popularimeter;
  popularimeter.SetUserEmail("me@example.org");
  popularimeter.SetRating(255);
  popularimeter.SetCounter(42);
  // The top of the byte range must come back as 255; a signed byte would give -1.
  EXPECT_EQ(popularimeter.Rating(), 255);
  popularimeter.Clear();
  EXPECT_EQ(popularimeter.UserEmail(), "");
  EXPECT_EQ(popularimeter.Rating(), 0);
  EXPECT_EQ(popularimeter.Counter(), 0);
}

// The 21 named pictures and descriptions are the entries 0..20; writing a description through
// its property changes nothing, StoreDescription does.
TEST(TagId3v2Data, PictureTablesHaveTwentyOneNamedEntries) {
  TTagIdImages images;
  TTagIdPictures& pictures = images.Pictures();
  // Compares addresses, not contents: a named accessor must give the very object that its index
  // gives.
  EXPECT_EQ(&pictures.Other(), &pictures.Picture(0));
  EXPECT_EQ(&pictures.CoverFront(), &pictures.Picture(3));
  EXPECT_EQ(&pictures.ColouredFish(), &pictures.Picture(17));
  EXPECT_EQ(&pictures.PublisherLogo(), &pictures.Picture(20));
  // One past the last entry raises here, unlike SetItemIndex of the pair holders, which accepts
  // it.
  EXPECT_THROW(pictures.Picture(21), EListError);
  EXPECT_THROW(pictures.Picture(-1), EListError);

  TTagIdPicturesDesc& infos = images.Infos();
  infos.StoreDescription(3, "Front");
  infos.StoreDescription(20, "Logo");
  EXPECT_EQ(infos.CoverFront(), "Front");
  EXPECT_EQ(infos.PublisherLogo(), "Logo");
  EXPECT_EQ(infos.GetDescription(3), "Front");
  // Compiles, but the text assigned to is not the stored one, so the value is lost.
  infos.CoverFront() = "ignored";
  EXPECT_EQ(infos.CoverFront(), "Front");
  EXPECT_THROW(infos.StoreDescription(21, "x"), EListError);
}

// Clearing the images empties every picture, keeping the objects, and every description.
TEST(TagId3v2Data, ImagesClearEmptiesAllPicturesAndDescriptions) {
  TTagIdImages images;
  // The first entry, one in the middle and the last one, so a clearing loop that misses either end
  // is caught.
  for (int index : {0, 3, 20}) {
    images.Pictures().Picture(index).SetGraphic(std::make_unique<TestGraphic>());
    images.Infos().StoreDescription(index, "description");
  }
  TPicture* cover = &images.Pictures().CoverFront();
  // Entry 3 was filled above; without this check an empty cover after Clear would prove nothing.
  ASSERT_FALSE(cover->Empty());
  images.Clear();
  for (int index = 0; index < TTagIdPictures::Count; ++index) {
    EXPECT_TRUE(images.Pictures().Picture(index).Empty()) << index;
    EXPECT_EQ(images.Pictures().Picture(index).Graphic(), nullptr) << index;
    EXPECT_EQ(images.Infos().GetDescription(index), "") << index;
  }
  // Clear must empty the picture in place, because code holding a pointer to it would otherwise be
  // left with a dead object.
  EXPECT_EQ(&images.Pictures().CoverFront(), cover);
}
