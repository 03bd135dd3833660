// The text frames (IDs beginning with T): where each frame's text goes and how it is stored.
#include <array>
#include <string_view>

#include "TagId3v2.h"
#include "base/IntegerText.h"
#include "base/TextCodec.h"

namespace {

// How a frame's text becomes its value.
enum class Storing {
  Text,          // replaces a text
  List,          // appends the "/"-separated parts to a list
  NumberOrZero,  // replaces a number; 0 when the text is not a whole number
  Number,        // replaces a number; EConvertError when the text is not a whole number
  FileType,      // replaces FileType by the code table below
  MediaType,     // replaces MediaType by the code table below
  Languages,     // appends the names of the text's three-letter codes
};

template <typename Value, size_t N>
Value fromCode(const std::array<std::pair<std::string_view, Value>, N>& codes,
               const std::string& text, Value unknown) {
  for (const auto& [code, value] : codes) {
    if (code == text) return value;
  }
  return unknown;
}

constexpr std::array<std::pair<std::string_view, TTagID3FileType>, 8> kFileTypes = {{
    {"MPG", ftMPG},
    {"MPG/1", ftMPG1},
    {"MPG/2", ftMPG2},
    {"MPG/3", ftMPG3},
    {"MPG/2.5", ftMPG2_5},
    {"MPG/AAC", ftMPG_AAC},
    {"VQF", ftVQF},
    {"PCM", ftPCM},
}};

// "DAT/4" stands out of its group: it names the value that the enumeration keeps last.
constexpr std::array<std::pair<std::string_view, TTagID3MediaType>, 67> kMediaTypes = {{
    {"DIG", mtDIG},
    {"DIG/A", mtDIG_ANALOG_TRANSFER},
    {"ANA", mtANA},
    {"ANA/WAC", mtANA_WAX_CYLINDER},
    {"ANA/8CA", mtANA_8_TRACK_TAPE},
    {"CD", mtCD},
    {"CD/A", mtCD_ANALOG},
    {"CD/DD", mtCD_DDD},
    {"CD/AD", mtCD_ADD},
    {"CD/AA", mtCD_AAD},
    {"LD", mtLASERDISC},
    {"LD/A", mtLASERDISC_ANALOG_TRANSFER},
    {"TT", mtTURNTABLE},
    {"TT/33", mtTURNTABLE_33},
    {"TT/45", mtTURNTABLE_45},
    {"TT/71", mtTURNTABLE_71},
    {"TT/76", mtTURNTABLE_76},
    {"TT/78", mtTURNTABLE_78},
    {"TT/80", mtTURNTABLE_80},
    {"MD", mtMINIDISC},
    {"MD/A", mtMINIDISC_ANALOG_TRANSFER},
    {"DAT", mtDAT},
    {"DAT/A", mtDAT_ANALOG_TRANSFER},
    {"DAT/1", mtDAT_48KHZ_16B},
    {"DAT/2", mtDAT_32KHZ_16B},
    {"DAT/3", mtDAT_32KHZ_12B},
    {"DAT/4", mtDAT_32KHZ_12B_4CH},
    {"DAT/5", mtDAT_44KHZ_16B},
    {"DAT/6", mtDAT_44KHZ_16B_WIDE},
    {"DCC", mtDCC},
    {"DCC/A", mtDCC_ANALOG_TRANSFER},
    {"DVD", mtDVD},
    {"DVD/A", mtDVD_ANALOG_TRANSFER},
    {"TV", mtTV},
    {"TV/PAL", mtTV_PAL},
    {"TV/NTSC", mtTV_NTSC},
    {"TV/SECAM", mtTV_SECAM},
    {"VID", mtVID},
    {"VID/PAL", mtVID_PAL},
    {"VID/NTSC", mtVID_NTSC},
    {"VID/SECAM", mtVID_SECAM},
    {"VID/VHS", mtVID_VHS},
    {"VID/SVHS", mtVID_SVHS},
    {"VID/BETA", mtVID_BETA},
    {"RAD", mtRAD},
    {"RAD/FM", mtRAD_FM},
    {"RAD/AM", mtRAD_AM},
    {"RAD/LW", mtRAD_LW},
    {"RAD/MW", mtRAD_MW},
    {"TEL", mtTEL},
    {"TEL/I", mtTEL_ISDN},
    {"MC", mtMC},
    {"MC/4", mtMC_4},
    {"MC/9", mtMC_9},
    {"MC/I", mtMC_I},
    {"MC/II", mtMC_II},
    {"MC/III", mtMC_III},
    {"MC/IV", mtMC_IV},
    {"REE", mtREE},
    {"REE/9", mtREE_9},
    {"REE/19", mtREE_19},
    {"REE/38", mtREE_38},
    {"REE/76", mtREE_76},
    {"REE/I", mtREE_I},
    {"REE/II", mtREE_II},
    {"REE/III", mtREE_III},
    {"REE/IV", mtREE_IV},
}};

}  // namespace

// Where the text of one frame kind goes: the member of TTagID3Text that Storing names.
struct TTagID3v2::TextTarget {
  TTagID3FrameKind kind;
  Storing storing;
  std::string TTagID3Text::*text;
  TStringList TTagID3Text::*list;
  std::int32_t TTagID3Text::*number;
};

const TTagID3v2::TextTarget& TTagID3v2::textTarget(TTagID3FrameKind kind) {
  using T = TTagID3Text;
  constexpr auto text = [](TTagID3FrameKind k, std::string T::*member) {
    return TextTarget{k, Storing::Text, member, nullptr, nullptr};
  };
  constexpr auto list = [](TTagID3FrameKind k, TStringList T::*member) {
    return TextTarget{k, Storing::List, nullptr, member, nullptr};
  };
  constexpr auto number = [](TTagID3FrameKind k, std::int32_t T::*member, Storing storing) {
    return TextTarget{k, storing, nullptr, nullptr, member};
  };
  static const TextTarget targets[] = {
      text(fkTALB, &T::album_),
      number(fkTBPM, &T::bpm_, Storing::NumberOrZero),
      list(fkTCOM, &T::composer_),
      text(fkTCON, &T::content_),
      text(fkTCOP, &T::copyright_),
      text(fkTDAT, &T::date_),
      number(fkTDLY, &T::playlistDelay_, Storing::NumberOrZero),
      text(fkTENC, &T::encodedBy_),
      list(fkTEXT, &T::lyricists_),
      {fkTFLT, Storing::FileType, nullptr, nullptr, nullptr},
      text(fkTIME, &T::time_),
      text(fkTIT1, &T::contentGroup_),
      text(fkTIT2, &T::contentDescription_),
      text(fkTIT3, &T::subTitle_),
      text(fkTKEY, &T::initialKey_),
      {fkTLAN, Storing::Languages, nullptr, &T::languages_, nullptr},
      text(fkTLEN, &T::length_),
      {fkTMED, Storing::MediaType, nullptr, nullptr, nullptr},
      text(fkTOAL, &T::originalTitle_),
      text(fkTOFN, &T::originalFileName_),
      list(fkTOLY, &T::originalLyricists_),
      list(fkTOPE, &T::originalArtists_),
      text(fkTORY, &T::originalReleaseYear_),
      text(fkTOWN, &T::fileOwner_),
      list(fkTPE1, &T::performers_),
      text(fkTPE2, &T::band_),
      text(fkTPE3, &T::conductor_),
      text(fkTPE4, &T::modifiedBy_),
      text(fkTPOS, &T::partOf_),
      text(fkTPUB, &T::publisher_),
      text(fkTRCK, &T::trackNumber_),
      text(fkTRDA, &T::recordingDate_),
      text(fkTRSN, &T::internetRadioName_),
      text(fkTRSO, &T::internetRadioOwner_),
      number(fkTSIZ, &T::size_, Storing::Number),
      text(fkTSRC, &T::isrc_),
      text(fkTSSE, &T::encodingSoftware_),
      text(fkTYER, &T::year_),
  };
  static const std::array<const TextTarget*, FrameIdCount> byKind = [] {
    std::array<const TextTarget*, FrameIdCount> table = {};
    for (const TextTarget& target : targets) table[target.kind] = &target;
    return table;
  }();
  return *byKind[kind];
}

void TTagID3v2::ReadTextFrame() {
  TTagID3Stream& stream = *tagStream_;
  const bool unicode = stream.ReadIsUnicode();
  if (frameKind_ == fkTXXX) {
    std::string description, value;
    if (unicode) {
      std::u16string wideDescription, wideValue;
      stream.ReadUnicodePair(wideDescription, wideValue);
      description = Utf16ToAnsi(wideDescription);
      value = Utf16ToAnsi(wideValue);
    } else {
      stream.ReadAnsiPair(description, value);
    }
    userDefinedText_.Add(description, value);
    return;
  }

  // Only the first text counts; whatever follows it is left for the walk to skip.
  std::string text = readEncodedText(unicode);
  const TextTarget& target = textTarget(frameKind_);
  switch (target.storing) {
    case Storing::Text:
      texts_.*target.text = std::move(text);
      break;
    case Storing::List:
      SplitSlashList(text, &(texts_.*target.list));
      break;
    case Storing::NumberOrZero:
      texts_.*target.number = StrToIntDef(text, 0);
      break;
    case Storing::Number:
      texts_.*target.number = StrToInt(text);
      break;
    case Storing::FileType:
      texts_.fileType_ = fromCode(kFileTypes, text, ftUNKNOWN);
      break;
    case Storing::MediaType:
      texts_.mediaType_ = fromCode(kMediaTypes, text, mtUNKNOWN);
      break;
    case Storing::Languages:
      appendLanguages(std::move(text));
      break;
  }
}

void TTagID3v2::appendLanguages(std::string text) {
  // Three characters at a time; the rest (three or fewer, maybe none) is looked up as well.
  size_t start = 0;
  while (text.size() - start > 3) {
    texts_.languages_.Add(LanguageNameFromCode(text.substr(start, 3)));
    start += 3;
  }
  texts_.languages_.Add(LanguageNameFromCode(text.substr(start)));
}
