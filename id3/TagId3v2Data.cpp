#include "TagId3v2Data.h"

#include "base/Exceptions.h"

namespace {

// The picture tables have exactly TTagIdPictures::Count entries.
size_t pictureIndex(int index) {
  if (index < 0 || index >= TTagIdPictures::Count) RaiseListIndexError(index);
  return static_cast<size_t>(index);
}

}  // namespace

void TTagID3Text::Clear() { *this = TTagID3Text{}; }

void TTagID3Web::Clear() { *this = TTagID3Web{}; }

void TTagIdPairList::SetItemIndex(std::int32_t index) {
  itemIndex_ = index;
  if (index < ItemCount()) {
    // A negative index makes the list raise its index error before either copy changes.
    std::string first = pairs_.firsts.Strings(index);
    secondCopy_ = pairs_.seconds.Strings(index);
    firstCopy_ = std::move(first);
  } else {
    firstCopy_.clear();
    secondCopy_.clear();
  }
}

void TTagIdPairList::Add(const std::string& first, const std::string& second) {
  pairs_.firsts.Add(first);
  pairs_.seconds.Add(second);
  SetItemIndex(0);
}

void TTagIdPairList::Clear() { pairs_ = {}; }

TPicture& TTagIdPictures::Picture(int index) { return pictures_[pictureIndex(index)]; }

std::string TTagIdPicturesDesc::GetDescription(int index) const {
  return descriptions_[pictureIndex(index)];
}

void TTagIdPicturesDesc::StoreDescription(int index, const std::string& text) {
  descriptions_[pictureIndex(index)] = text;
}

void TTagIdImages::Clear() {
  // The picture objects stay, since users hold on to them: each one only drops its graphic.
  for (int index = 0; index < TTagIdPictures::Count; ++index) pictures_.Picture(index).Clear();
  infos_ = TTagIdPicturesDesc{};
}

void TTagID3Owner::Clear() {
  *this = TTagID3Owner{};
  datePurchased_ = 2.0;  // 1900-01-01; a fresh holder starts at 0
}

void TTagID3Popularimeter::Clear() { *this = TTagID3Popularimeter{}; }
