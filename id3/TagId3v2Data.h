#pragma once

// The holders through which the ID3v2 reader hands over what it read: text frames, URL frames,
// user-defined texts and URLs, involved people, pictures, ownership and the popularimeter. They
// parse nothing. The reader clears them before every read and stores into them; users only read.
// Values marked read-only have a getter only: the reader writes them as a friend.
// Texts are 8-bit text; dates are TDateTime.

#include <array>
#include <cstdint>
#include <string>

#include "TagId3v2Enums.h"
#include "base/DateTime.h"
#include "base/StringList.h"
#include "graphics/Picture.h"

class TTagID3v2;

// The text frames. Every value is read-only; the six lists are owned by the holder, and their
// contents can be changed through them.
class TTagID3Text {
 public:
  // Empties every text and list and sets every number and enumeration to 0; the lists start
  // afresh, their sorting and duplicate settings included.
  void Clear();

  const std::string& Album() const { return album_; }
  std::int32_t BPM() const { return bpm_; }
  TStringList& Composer() { return composer_; }
  const TStringList& Composer() const { return composer_; }
  const std::string& Copyright() const { return copyright_; }
  const std::string& Date() const { return date_; }
  std::int32_t PlaylistDelay() const { return playlistDelay_; }
  const std::string& EncodedBy() const { return encodedBy_; }
  TStringList& Lyricists() { return lyricists_; }
  const TStringList& Lyricists() const { return lyricists_; }
  TTagID3FileType FileType() const { return fileType_; }
  const std::string& Time() const { return time_; }
  const std::string& ContentGroup() const { return contentGroup_; }
  const std::string& ContentDescription() const { return contentDescription_; }
  const std::string& SubTitle() const { return subTitle_; }
  const std::string& InitialKey() const { return initialKey_; }
  TStringList& Languages() { return languages_; }
  const TStringList& Languages() const { return languages_; }
  const std::string& Length() const { return length_; }
  TTagID3MediaType MediaType() const { return mediaType_; }
  const std::string& OriginalTitle() const { return originalTitle_; }
  const std::string& OriginalFileName() const { return originalFileName_; }
  TStringList& OriginalLyricists() { return originalLyricists_; }
  const TStringList& OriginalLyricists() const { return originalLyricists_; }
  TStringList& OriginalArtists() { return originalArtists_; }
  const TStringList& OriginalArtists() const { return originalArtists_; }
  const std::string& OriginalReleaseYear() const { return originalReleaseYear_; }
  const std::string& FileOwner() const { return fileOwner_; }
  TStringList& Performers() { return performers_; }
  const TStringList& Performers() const { return performers_; }
  const std::string& Band() const { return band_; }
  const std::string& Conductor() const { return conductor_; }
  const std::string& ModifiedBy() const { return modifiedBy_; }
  const std::string& PartOf() const { return partOf_; }
  const std::string& Publisher() const { return publisher_; }
  const std::string& TrackNumber() const { return trackNumber_; }
  const std::string& RecordingDate() const { return recordingDate_; }
  const std::string& InternetRadioName() const { return internetRadioName_; }
  const std::string& InternetRadioOwner() const { return internetRadioOwner_; }
  std::int32_t Size() const { return size_; }
  const std::string& ISRC() const { return isrc_; }
  const std::string& EncodingSoftware() const { return encodingSoftware_; }
  const std::string& Year() const { return year_; }
  const std::string& Content() const { return content_; }

 protected:
  friend class TTagID3v2;

  std::string album_;
  std::int32_t bpm_ = 0;
  TStringList composer_;
  std::string copyright_;
  std::string date_;
  std::int32_t playlistDelay_ = 0;
  std::string encodedBy_;
  TStringList lyricists_;
  TTagID3FileType fileType_ = ftUNKNOWN;
  std::string time_;
  std::string contentGroup_;
  std::string contentDescription_;
  std::string subTitle_;
  std::string initialKey_;
  TStringList languages_;
  std::string length_;
  TTagID3MediaType mediaType_ = mtUNKNOWN;
  std::string originalTitle_;
  std::string originalFileName_;
  TStringList originalLyricists_;
  TStringList originalArtists_;
  std::string originalReleaseYear_;
  std::string fileOwner_;
  TStringList performers_;
  std::string band_;
  std::string conductor_;
  std::string modifiedBy_;
  std::string partOf_;
  std::string publisher_;
  std::string trackNumber_;
  std::string recordingDate_;
  std::string internetRadioName_;
  std::string internetRadioOwner_;
  std::int32_t size_ = 0;
  std::string isrc_;
  std::string encodingSoftware_;
  std::string year_;
  std::string content_;
};

// The URL frames: eight freely writable texts.
class TTagID3Web {
 public:
  // Empties all eight texts.
  void Clear();

  const std::string& CommercialInfo() const { return commercialInfo_; }
  void SetCommercialInfo(const std::string& value) { commercialInfo_ = value; }
  const std::string& LegalInfo() const { return legalInfo_; }
  void SetLegalInfo(const std::string& value) { legalInfo_ = value; }
  const std::string& OfficialAudio() const { return officialAudio_; }
  void SetOfficialAudio(const std::string& value) { officialAudio_ = value; }
  const std::string& OfficialArtist() const { return officialArtist_; }
  void SetOfficialArtist(const std::string& value) { officialArtist_ = value; }
  const std::string& OfficialAudioSource() const { return officialAudioSource_; }
  void SetOfficialAudioSource(const std::string& value) { officialAudioSource_ = value; }
  const std::string& InternetRadioStation() const { return internetRadioStation_; }
  void SetInternetRadioStation(const std::string& value) { internetRadioStation_ = value; }
  const std::string& Payment() const { return payment_; }
  void SetPayment(const std::string& value) { payment_ = value; }
  const std::string& Publishers() const { return publishers_; }
  void SetPublishers(const std::string& value) { publishers_ = value; }

 private:
  std::string commercialInfo_;
  std::string legalInfo_;
  std::string officialAudio_;
  std::string officialArtist_;
  std::string officialAudioSource_;
  std::string internetRadioStation_;
  std::string payment_;
  std::string publishers_;
};

// A list of text pairs with a cursor: selecting an index copies that pair into two writable
// copies (a write changes the copy only). The three list holders below name the two parts.
class TTagIdPairList {
 public:
  // The selected index; 0 at first. Kept by Clear.
  std::int32_t ItemIndex() const { return itemIndex_; }
  // Stores index first. An index below ItemCount copies that pair; any other index empties both
  // copies. A negative index raises EListError "List index out of bounds (<index>)" and keeps the
  // copies.
  void SetItemIndex(std::int32_t index);
  // The number of pairs; read-only.
  std::int32_t ItemCount() const { return pairs_.firsts.Count(); }

  // Appends the pair, then selects index 0 (so the copies hold the first pair, not this one).
  void Add(const std::string& first, const std::string& second);
  // Removes every pair; ItemIndex and the copies stay until the next selection.
  void Clear();

 protected:
  std::string firstCopy_;
  std::string secondCopy_;

 private:
  // What Clear empties; the selection (itemIndex_ and the copies) is kept.
  struct Pairs {
    TStringList seconds;
    TStringList firsts;
  };
  Pairs pairs_;
  std::int32_t itemIndex_ = 0;
};

// The TXXX frames: (description, value) pairs.
class TTagID3UDText : public TTagIdPairList {
 public:
  const std::string& Description() const { return firstCopy_; }
  void SetDescription(const std::string& value) { firstCopy_ = value; }
  const std::string& Value() const { return secondCopy_; }
  void SetValue(const std::string& value) { secondCopy_ = value; }
};

// The WXXX frames: (description, URL) pairs.
class TTagID3UDUrl : public TTagIdPairList {
 public:
  const std::string& Description() const { return firstCopy_; }
  void SetDescription(const std::string& value) { firstCopy_ = value; }
  const std::string& URL() const { return secondCopy_; }
  void SetURL(const std::string& value) { secondCopy_ = value; }
};

// The IPLS frame: (involvement, person) pairs.
class TTagIdIpl : public TTagIdPairList {
 public:
  const std::string& Job() const { return firstCopy_; }
  void SetJob(const std::string& value) { firstCopy_ = value; }
  const std::string& Person() const { return secondCopy_; }
  void SetPerson(const std::string& value) { secondCopy_ = value; }
};

// One picture per APIC picture type, indexes 0 to 20.
class TTagIdPictures {
 public:
  static constexpr int Count = 21;

  // The picture of index (0..Count-1), owned by the holder; the reader loads it in place. Another
  // index raises EListError "List index out of bounds (<index>)".
  TPicture& Picture(int index);

  TPicture& Other() { return Picture(0); }
  TPicture& FileIcon() { return Picture(1); }
  TPicture& OtherIcon() { return Picture(2); }
  TPicture& CoverFront() { return Picture(3); }
  TPicture& CoverBack() { return Picture(4); }
  TPicture& Leaflet() { return Picture(5); }
  TPicture& Media() { return Picture(6); }
  TPicture& LeadArtist() { return Picture(7); }
  TPicture& Artist() { return Picture(8); }
  TPicture& Conductor() { return Picture(9); }
  TPicture& Band() { return Picture(10); }
  TPicture& Composer() { return Picture(11); }
  TPicture& Lyricist() { return Picture(12); }
  TPicture& RecordingLocation() { return Picture(13); }
  TPicture& DuringRecording() { return Picture(14); }
  TPicture& DuringPerformance() { return Picture(15); }
  TPicture& MovieCapture() { return Picture(16); }
  TPicture& ColouredFish() { return Picture(17); }
  TPicture& Illustration() { return Picture(18); }
  TPicture& BandLogo() { return Picture(19); }
  TPicture& PublisherLogo() { return Picture(20); }

 private:
  std::array<TPicture, Count> pictures_;
};

// One description per picture type, with the indexes and names of TTagIdPictures. Read-only but
// for StoreDescription.
class TTagIdPicturesDesc {
 public:
  // A copy of the description of index (0..20); another index raises EListError as in
  // TTagIdPictures.
  std::string GetDescription(int index) const;
  void StoreDescription(int index, const std::string& text);

  std::string Other() const { return GetDescription(0); }
  std::string FileIcon() const { return GetDescription(1); }
  std::string OtherIcon() const { return GetDescription(2); }
  std::string CoverFront() const { return GetDescription(3); }
  std::string CoverBack() const { return GetDescription(4); }
  std::string Leaflet() const { return GetDescription(5); }
  std::string Media() const { return GetDescription(6); }
  std::string LeadArtist() const { return GetDescription(7); }
  std::string Artist() const { return GetDescription(8); }
  std::string Conductor() const { return GetDescription(9); }
  std::string Band() const { return GetDescription(10); }
  std::string Composer() const { return GetDescription(11); }
  std::string Lyricist() const { return GetDescription(12); }
  std::string RecordingLocation() const { return GetDescription(13); }
  std::string DuringRecording() const { return GetDescription(14); }
  std::string DuringPerformance() const { return GetDescription(15); }
  std::string MovieCapture() const { return GetDescription(16); }
  std::string ColouredFish() const { return GetDescription(17); }
  std::string Illustration() const { return GetDescription(18); }
  std::string BandLogo() const { return GetDescription(19); }
  std::string PublisherLogo() const { return GetDescription(20); }

 private:
  std::array<std::string, TTagIdPictures::Count> descriptions_;
};

// The APIC frames: Pictures and Infos of one index belong together.
class TTagIdImages {
 public:
  // Empties all 21 pictures (the objects stay) and their descriptions.
  void Clear();

  TTagIdPictures& Pictures() { return pictures_; }
  const TTagIdPictures& Pictures() const { return pictures_; }
  TTagIdPicturesDesc& Infos() { return infos_; }
  const TTagIdPicturesDesc& Infos() const { return infos_; }

 private:
  TTagIdPictures pictures_;
  TTagIdPicturesDesc infos_;
};

// The OWNE frame; freely writable.
class TTagID3Owner {
 public:
  // Empties the texts and sets DatePurchased to 1900-01-01 (2.0).
  void Clear();

  const std::string& Price() const { return price_; }
  void SetPrice(const std::string& value) { price_ = value; }
  TDateTime DatePurchased() const { return datePurchased_; }
  void SetDatePurchased(TDateTime value) { datePurchased_ = value; }
  const std::string& Seller() const { return seller_; }
  void SetSeller(const std::string& value) { seller_ = value; }

 private:
  std::string price_;
  TDateTime datePurchased_ = 0;
  std::string seller_;
};

// The POPM frame; freely writable.
class TTagID3Popularimeter {
 public:
  // Empties UserEmail and sets Rating and Counter to 0.
  void Clear();

  const std::string& UserEmail() const { return userEmail_; }
  void SetUserEmail(const std::string& value) { userEmail_ = value; }
  std::uint8_t Rating() const { return rating_; }
  void SetRating(std::uint8_t value) { rating_ = value; }
  std::int32_t Counter() const { return counter_; }
  void SetCounter(std::int32_t value) { counter_ = value; }

 private:
  std::string userEmail_;
  std::uint8_t rating_ = 0;
  std::int32_t counter_ = 0;
};
