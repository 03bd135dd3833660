#pragma once

// The ID3v1 reader: the 128-byte trailer at the end of an audio file ("TAG", then title, artist,
// album, year, comment and genre). It only reads. No error ever leaves it: a file that cannot be
// opened, positioned or read counts as a file without a trailer. Bad bytes cannot hurt it: every
// field is cut to its width and every genre byte maps into TGenre.

#include <array>
#include <cstdint>
#include <string>

#include "base/ExComponent.h"
#include "base/Streams.h"

// The ID3v1 genres 0..125 in their published order (80 first-list genres, then the 46 extensions)
// and grNone for anything from 126 up.
enum TGenre : std::uint8_t {
  grBlues,
  grClassicRock,
  grCountry,
  grDance,
  grDisco,
  grFunk,
  grGrunge,
  grHipHop,
  grJazz,
  grMetal,
  grNewAge,
  grOldies,
  grOther,
  grPop,
  grRandB,
  grRap,
  grReggae,
  grRock,
  grTechno,
  grIndustrial,
  grAlternative,
  grSka,
  grDeathMetal,
  grPranks,
  grSoundtrack,
  grEuroTechno,
  grAmbient,
  grTripHop,
  grVocal,
  grJazzFunk,
  grFusion,
  grTrance,
  grClassical,
  grInstrumental,
  grAcid,
  grHouse,
  grGame,
  grSoundClip,
  grGospel,
  grNoise,
  grAlternRock,
  grBass,
  grSoul,
  grPunk,
  grSpace,
  grMeditative,
  grInstrumentalPop,
  grInstrumentalRock,
  grEthnic,
  grGothic,
  grDarkwave,
  grTechnoIndustrial,
  grElectronic,
  grPopFolk,
  grEurodance,
  grDream,
  grSouthernRock,
  grComedy,
  grCult,
  grGangsta,
  grTop40,
  grChristianRap,
  grPopFunk,
  grJungle,
  grNativeAmerican,
  grCabaret,
  grNewWave,
  grPsychadelic,
  grRave,
  grShowtunes,
  grTrailer,
  grLoFi,
  grTribal,
  grAcidPunk,
  grAcidJazz,
  grPolka,
  grRetro,
  grMusical,
  grRockandRoll,
  grHardRock,
  // The extension genres.
  grFolk,
  grFolkRock,
  grNationalFolk,
  grSwing,
  grFastFusion,
  grBebob,
  grLatin,
  grRevival,
  grCeltic,
  grBluegrass,
  grAvantgarde,
  grGothicRock,
  grProgressiveRock,
  grPsychedelicRock,
  grSymphonicRock,
  grSlowRock,
  grBigBand,
  grChorus,
  grEasyListening,
  grAcoustic,
  grHumour,
  grSpeech,
  grChanson,
  grOpera,
  grChamberMusic,
  grSonata,
  grSymphony,
  grBootyBass,
  grPrimus,
  grPornGroove,
  grSatire,
  grSlowJam,
  grClub,
  grTango,
  grSamba,
  grFolklore,
  grBallad,
  grPowerBallad,
  grRhythmicSoul,
  grFreestyle,
  grDuet,
  grPunkRock,
  grDrumSolo,
  grAcapella,
  grEuroHouse,
  grDanceHall,
  grNone
};

class TTagId3v1 : public TExComponent {
 public:
  // The trailer: the last bytes of the file.
  static constexpr int TagSize = 128;
  using TTagBlock = std::array<std::uint8_t, TagSize>;

  // The path last assigned; empty at first.
  const std::string& FileName() const { return fileName_; }
  // Stores path and reads its trailer when it differs byte for byte from the stored path; an
  // equal path changes nothing, even when the file has changed since. A path without a readable
  // trailer leaves the texts empty and Genre grNone.
  void SetFileName(const std::string& path);
  // Stores file's name as FileName and reads its trailer from file, which is open for reading
  // (the reader positions it), also when that name is the one stored. True when the file ends in
  // a trailer: what HasTag would give now, without opening the file again.
  bool ReadFromOpenFile(TFileStream& file);

  // The fields of the last trailer read, as their bytes stand (up to the first zero byte, at most
  // the field's width; no trimming, no conversion). Writing one changes only this object.
  const std::string& SongName() const { return songName_; }
  void SetSongName(const std::string& value) { songName_ = value; }
  const std::string& Artist() const { return artist_; }
  void SetArtist(const std::string& value) { artist_ = value; }
  const std::string& Album() const { return album_; }
  void SetAlbum(const std::string& value) { album_ = value; }
  // At most four characters.
  const std::string& Year() const { return year_; }
  void SetYear(const std::string& value) { year_ = value; }
  const std::string& Comment() const { return comment_; }
  void SetComment(const std::string& value) { comment_ = value; }
  // grBlues (0) before the first assignment.
  TGenre Genre() const { return genre_; }
  void SetGenre(TGenre value) { genre_ = value; }

  // Whether FileName ends in a trailer now: opens the file anew on every call, whatever the
  // properties hold.
  bool HasTag() const { return FileHasTag(fileName_); }

  // True when the file at path is at least 128 bytes long and its last 128 bytes begin with the
  // exact bytes "TAG". False on any failure.
  static bool FileHasTag(const std::string& path);
  // Reads the last 128 bytes of the file into buffer; true when all 128 arrived and begin with
  // "TAG". False on any failure (buffer contents then undefined).
  static bool ReadTagBlock(const std::string& path, TTagBlock& buffer);
  // The same from a stream, which is positioned by the read.
  static bool ReadTagBlock(TStream& file, TTagBlock& buffer);
  // The text of one field: its bytes up to the first zero byte, or all width bytes.
  static std::string FieldToString(const std::uint8_t* bytes, int width);

 private:
  // Fills the six values from the trailer in block when found, else clears them; gives found.
  bool takeTag(const TTagBlock& block, bool found);

  std::string songName_;
  std::string artist_;
  std::string album_;
  std::string comment_;
  std::string year_;
  TGenre genre_ = grBlues;
  std::string fileName_;
};
