// The frames that are not text frames: URL links, involved people, ownership, play counter,
// popularimeter, event timing, and the four frames read and dropped.
#include <array>
#include <initializer_list>

#include "TagId3v2.h"
#include "base/TextCodec.h"

namespace {

// The fields of the frames that are read and dropped, in frame order.
enum class Field {
  Encoding,  // one byte: $01 makes the encoded texts UTF-16
  Language,  // three bytes
  Latin1,    // 8-bit text, whatever the encoding
  Encoded,   // text in the frame's encoding
};

using Layout = std::initializer_list<Field>;

constexpr Layout kCommentLayout = {Field::Encoding, Field::Language, Field::Encoded,
                                   Field::Encoded};
// The object after the texts is not read.
constexpr Layout kObjectLayout = {Field::Encoding, Field::Latin1, Field::Encoded, Field::Encoded};
constexpr Layout kTermsOfUseLayout = {Field::Encoding, Field::Language, Field::Encoded};
constexpr Layout kLyricsLayout = {Field::Encoding, Field::Language, Field::Encoded, Field::Encoded};

void readFields(TTagID3Stream& stream, Layout layout) {
  bool unicode = false;
  std::string text;
  std::u16string wide;
  for (const Field field : layout) {
    switch (field) {
      case Field::Encoding:
        unicode = stream.ReadIsUnicode();
        break;
      case Field::Language:
        stream.ReadLanguage(text);
        break;
      case Field::Latin1:
        stream.ReadAnsiString(text);
        break;
      case Field::Encoded:
        unicode ? stream.ReadUnicodeString(wide) : stream.ReadAnsiString(text);
        break;
    }
  }
}

// The event codes $00..$14 are the first enumeration values; two codes stand apart.
bool eventTypeFromByte(std::uint8_t byte, TTagID3EventType& type) {
  if (byte <= etTHEME_END) {
    type = static_cast<TTagID3EventType>(byte);
  } else if (byte == 0xFD) {
    type = etAUDIO_END;
  } else if (byte == 0xFE) {
    type = etFILE_END;
  } else {
    return false;
  }
  return true;
}

}  // namespace

void TTagID3v2::ReadUrlFrame() {
  TTagID3Stream& stream = *tagStream_;
  if (frameKind_ == fkWXXX) {
    const bool unicode = stream.ReadIsUnicode();
    const std::string description = readEncodedText(unicode);
    std::string url;
    stream.ReadAnsiString(url);
    userDefinedWeb_.Add(description, url);
    return;
  }
  using Setter = void (TTagID3Web::*)(const std::string&);
  static const std::array<Setter, fkWPUB - fkWCOM + 1> setters = {
      &TTagID3Web::SetCommercialInfo,
      &TTagID3Web::SetLegalInfo,
      &TTagID3Web::SetOfficialAudio,
      &TTagID3Web::SetOfficialArtist,
      &TTagID3Web::SetOfficialAudioSource,
      &TTagID3Web::SetInternetRadioStation,
      &TTagID3Web::SetPayment,
      &TTagID3Web::SetPublishers,
  };
  std::string url;
  stream.ReadAnsiString(url);
  (web_.*setters[frameKind_ - fkWCOM])(url);
}

void TTagID3v2::ReadInvolvedPeopleFrame() {
  TTagID3Stream& stream = *tagStream_;
  const bool unicode = stream.ReadIsUnicode();
  // A rest too short for a pair of texts is not read.
  const int shortestPair = unicode ? 4 : 2;
  while (stream.BytesTillEndOfFrame() > shortestPair) {
    const std::string involvement = readEncodedText(unicode);
    const std::string person = readEncodedText(unicode);
    involvedPeople_.Add(involvement, person);
  }
}

void TTagID3v2::ReadOwnershipFrame() {
  TTagID3Stream& stream = *tagStream_;
  const bool unicode = stream.ReadIsUnicode();
  std::string price;
  stream.ReadAnsiString(price);
  owner_.SetPrice(price);
  TDateTime date;
  stream.ReadDate(date);
  owner_.SetDatePurchased(date);
  owner_.SetSeller(readEncodedText(unicode));
}

void TTagID3v2::ReadPlayCounterFrame() {
  std::uint32_t counter;
  tagStream_->ReadNumber(counter);
  playCounter_ = counter;
}

void TTagID3v2::ReadPopularimeterFrame() {
  TTagID3Stream& stream = *tagStream_;
  std::string email;
  stream.ReadAnsiString(email);
  popularimeter_.SetUserEmail(email);
  if (stream.BytesTillEndOfFrame() <= 0) return;
  popularimeter_.SetRating(readByte());
  std::uint32_t counter;
  stream.ReadNumber(counter);
  popularimeter_.SetCounter(static_cast<std::int32_t>(counter));
}

void TTagID3v2::ReadEventTimingFrame() {
  TTagID3Stream& stream = *tagStream_;
  if (stream.BytesTillEndOfFrame() <= 0) return;
  timeStampFormat_ = readByte();
  eventTimingCount_ = 0;
  // Events beyond the table's capacity are passed over.
  while (stream.BytesTillEndOfFrame() > 0 && eventTimingCount_ < EventTimingCapacity) {
    TTagID3EventTiming& entry = eventTimings_[static_cast<size_t>(eventTimingCount_)];
    // An unknown code leaves the entry's type as it was.
    eventTypeFromByte(readByte(), entry.EventType);
    entry.TimeStamp = 0;
    if (stream.BytesTillEndOfFrame() >= 4) {
      std::uint32_t stamp;
      stream.ReadBuffer(&stamp, 4);
      SwapLongBytes(stamp);
      entry.TimeStamp = static_cast<std::int32_t>(stamp);
    }
    ++eventTimingCount_;
  }
}

void TTagID3v2::ReadCommentFrame() { readFields(*tagStream_, kCommentLayout); }

void TTagID3v2::ReadObjectFrame() { readFields(*tagStream_, kObjectLayout); }

void TTagID3v2::ReadTermsOfUseFrame() { readFields(*tagStream_, kTermsOfUseLayout); }

void TTagID3v2::ReadLyricsFrame() { readFields(*tagStream_, kLyricsLayout); }
