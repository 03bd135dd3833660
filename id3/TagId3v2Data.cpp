#include "TagId3v2Data.h"

#include "base/Exceptions.h"

namespace {

// The picture tables have exactly TTagIdPictures::Count entries.
size_t pictureIndex(int index) {
  if (index < 0 || index >= TTagIdPictures::Count) RaiseListIndexError(index);
  return static_cast<size_t>(index);
}

}  // namespace

void TTagID3Text::Clear() {
  album_.clear();
  bpm_ = 0;
  composer_.Clear();
  copyright_.clear();
  date_.clear();
  playlistDelay_ = 0;
  encodedBy_.clear();
  lyricists_.Clear();
  fileType_ = ftUNKNOWN;
  time_.clear();
  contentGroup_.clear();
  contentDescription_.clear();
  subTitle_.clear();
  initialKey_.clear();
  languages_.Clear();
  length_.clear();
  mediaType_ = mtUNKNOWN;
  originalTitle_.clear();
  originalFileName_.clear();
  originalLyricists_.Clear();
  originalArtists_.Clear();
  originalReleaseYear_.clear();
  fileOwner_.clear();
  performers_.Clear();
  band_.clear();
  conductor_.clear();
  modifiedBy_.clear();
  partOf_.clear();
  publisher_.clear();
  trackNumber_.clear();
  recordingDate_.clear();
  internetRadioName_.clear();
  internetRadioOwner_.clear();
  size_ = 0;
  isrc_.clear();
  encodingSoftware_.clear();
  year_.clear();
  content_.clear();
}

void TTagID3Web::Clear() {
  commercialInfo_.clear();
  legalInfo_.clear();
  officialAudio_.clear();
  officialArtist_.clear();
  officialAudioSource_.clear();
  internetRadioStation_.clear();
  payment_.clear();
  publishers_.clear();
}

void TTagIdPairList::SetItemIndex(std::int32_t index) {
  itemIndex_ = index;
  if (index < ItemCount()) {
    // A negative index makes the list raise its index error before either copy changes.
    std::string first = firsts_.Strings(index);
    secondCopy_ = seconds_.Strings(index);
    firstCopy_ = std::move(first);
  } else {
    firstCopy_.clear();
    secondCopy_.clear();
  }
}

void TTagIdPairList::Add(const std::string& first, const std::string& second) {
  firsts_.Add(first);
  seconds_.Add(second);
  SetItemIndex(0);
}

void TTagIdPairList::Clear() {
  firsts_.Clear();
  seconds_.Clear();
}

TPicture& TTagIdPictures::Picture(int index) { return pictures_[pictureIndex(index)]; }

std::string TTagIdPicturesDesc::GetDescription(int index) const {
  return descriptions_[pictureIndex(index)];
}

void TTagIdPicturesDesc::StoreDescription(int index, const std::string& text) {
  descriptions_[pictureIndex(index)] = text;
}

void TTagIdImages::Clear() {
  for (int index = 0; index < TTagIdPictures::Count; ++index) {
    pictures_.Picture(index).Clear();
    infos_.StoreDescription(index, std::string());
  }
}

void TTagID3Owner::Clear() {
  seller_.clear();
  price_.clear();
  datePurchased_ = 2.0;
}

void TTagID3Popularimeter::Clear() {
  rating_ = 0;
  counter_ = 0;
  userEmail_.clear();
}
