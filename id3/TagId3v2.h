#pragma once

// The ID3v2 reader: assigning a path to FileName reads the ID3v2 tag at the start of that file
// into the header fields and the holders (TagId3v2Data.h). Frames are read only from tags whose
// header gives version 3.0; a tag of another version yields TagPresent and its header fields.
// It only reads, on the thread that assigns the path, and is not re-entrant.
//
// Bad bytes: no format error is reported as such. A file without "ID3" at its start, a tag of
// another version, unknown frames, a frame or extended header that does not fit the tag (it and
// everything after it are not read), an unsynchronised tag longer than the file (the bytes that
// are there are read) and overlong frames of fixed capacity are handled without an error; no read
// ever leaves the tag data. What does escape a read (from SetFileName, ReadFromOpenFile,
// ReadFromFile and ReadFromStream), the values set before the failure staying:
// - EFOpenError naming the path: the path exists but cannot be opened for reading (a folder, a
//   file a writer holds, no access). A path that names no file, and one that names something other
//   than a regular file or a folder (a pipe, a device, a socket), read as a file without a tag;
// - EReadError "Stream read error": the file is shorter than 10 bytes, or shorter than the header
//   says for a tag without unsynchronisation (found before any memory is taken for it);
// - EStreamError "Out of memory while expanding memory stream": the tag cannot be held in memory;
// - EConvertError "'<text>' is not a valid integer value": a TSIZ frame whose text is not a whole
//   number;
// - an error of an attached picture other than an EInvalidGraphic kind (a file error of the
//   temporary picture file, exhausted memory).
// The file and the tag's memory are released on every path, and no file of the reader stays in
// the temporary folder.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "TagId3v2Data.h"
#include "TagId3v2Enums.h"
#include "TagId3v2Stream.h"
#include "TagId3v2Types.h"
#include "base/ExComponent.h"
#include "base/Streams.h"

class TTagID3v2;

// The handler type of OnEventTiming.
using TEventTiming =
    std::function<void(TTagID3v2& Sender, std::int32_t TimeStamp, TTagID3EventType EventType)>;

class TTagID3v2 : public TExComponent {
 public:
  // A reader with every value reset, no file read yet.
  TTagID3v2();
  ~TTagID3v2() override;

  // The file starts with the three bytes "ID3".
  bool TagPresent() const { return tagPresent_; }
  // The path last assigned; "" at first.
  const std::string& FileName() const { return fileName_; }
  // Sets TagSize to 0 and FileName to path, then reads that file's tag (ReadFromFile), every time,
  // also for the path assigned before. Errors: see the top of this file.
  void SetFileName(const std::string& path);
  // The same for file, which is open for reading: FileName becomes its name and the tag is read
  // from its first byte (the reader positions it) without opening the path again. Errors: see the
  // top of this file; no EFOpenError, as the file is open.
  void ReadFromOpenFile(TFileStream& file);
  // Major version + revision / 100 from the header (3.0 for ID3v2.3.0); 0 without a tag.
  double Version() const { return version_; }
  // Header flags: bit 7, 6 and 5.
  bool Unsynchronisation() const { return unsynchronisation_; }
  bool ExtendedHeader() const { return extendedHeader_; }
  bool Experimental() const { return experimental_; }
  // The tag's size from the header: the bytes after the 10-byte header as stored (unsynchronised
  // bytes included); 0 without a tag.
  std::int32_t TagSize() const { return tagSize_; }

  // The holders, owned by the reader and valid as long as it lives; cleared before every read.
  const TTagID3Text& Texts() const { return texts_; }
  TTagID3Text& Texts() { return texts_; }
  const TTagID3UDText& UserDefinedText() const { return userDefinedText_; }
  TTagID3UDText& UserDefinedText() { return userDefinedText_; }
  const TTagID3Web& Web() const { return web_; }
  TTagID3Web& Web() { return web_; }
  const TTagID3UDUrl& UserDefinedWeb() const { return userDefinedWeb_; }
  TTagID3UDUrl& UserDefinedWeb() { return userDefinedWeb_; }
  const TTagIdIpl& InvolvedPeople() const { return involvedPeople_; }
  TTagIdIpl& InvolvedPeople() { return involvedPeople_; }
  const TTagIdImages& Images() const { return images_; }
  TTagIdImages& Images() { return images_; }
  const TTagID3Owner& Owner() const { return owner_; }
  TTagID3Owner& Owner() { return owner_; }
  const TTagID3Popularimeter& Popularimeter() const { return popularimeter_; }
  TTagID3Popularimeter& Popularimeter() { return popularimeter_; }

  // The PCNT frame's counter; 0 without one.
  std::uint32_t PlayCounter() const { return playCounter_; }
  void SetPlayCounter(std::uint32_t value) { playCounter_ = value; }

  // May be assigned; the reader never calls it.
  TEventTiming OnEventTiming;

  // Reads the tag of the file at path. A path that does not exist (as file or folder), or names
  // neither a regular file nor a folder, reads as a file without a tag, with no error and without
  // being opened; otherwise the file is opened for reading with other
  // writers kept out, read by ReadFromStream and closed, also when the read fails.
  void ReadFromFile(const std::string& path);
  // Reads the tag from file, which stands at its first byte. Errors: see the top of this file.
  void ReadFromStream(TFileStream& file);
  // Clears the header fields, the holders, PlayCounter and the CD identifier; TagPresent, TagSize,
  // FileName and the event table stay.
  void ResetTag();

  // The English name of a three-letter language code (ASCII letter case ignored); "" for a code
  // the language table does not hold and for a text of any other length.
  static std::string LanguageNameFromCode(const std::string& code);

 protected:
  // The state of a read, for the frame readers; not part of the public interface.

  // One entry of the event-timing table.
  struct TTagID3EventTiming {
    std::int32_t TimeStamp;
    TTagID3EventType EventType;
  };
  static constexpr int EventTimingCapacity = 1001;
  static constexpr int CDIdentifierCapacity = 804;

  // The 10-byte header of the frame being read; Size converted from big-endian.
  struct TFrameHeader {
    std::array<char, 4> ID;
    std::uint32_t Size;
    std::array<std::uint8_t, 2> Flags;
  };

  const TFrameHeader& FrameHeader() const { return frameHeader_; }
  TTagID3FrameKind FrameKind() const { return frameKind_; }
  // The events of the last ETCO frame: the first EventTimingCount entries are filled.
  const std::array<TTagID3EventTiming, EventTimingCapacity>& EventTimings() const {
    return eventTimings_;
  }
  std::int32_t EventTimingCount() const { return eventTimingCount_; }
  std::uint8_t TimeStampFormat() const { return timeStampFormat_; }
  // The content of the last MCDI frame, its first CDIdentifierLength bytes.
  const std::array<std::uint8_t, CDIdentifierCapacity>& CDIdentifier() const {
    return cdIdentifier_;
  }
  std::int32_t CDIdentifierLength() const { return cdIdentifierLength_; }

 private:
  using FrameReader = void (TTagID3v2::*)();
  struct TextTarget;

  // The tag's bytes after the header: count stored bytes of file with every $00 that follows an
  // $FF dropped, appended to tagStream; ends early where the file ends.
  void RemoveUnsynchronisation(TFileStream& file, TTagID3Stream& tagStream, std::int32_t count);
  // Passes over the extended header; false when it does not fit the tag data.
  bool skipExtendedHeader();
  void walkFrames();
  // The reader of each frame ordinal; null for the kinds passed over unread.
  static const std::array<FrameReader, FrameIdCount>& frameReaders();

  // A text in the frame's encoding: UTF-16 converted to 8-bit text, or 8-bit text as it stands.
  std::string readEncodedText(bool unicode);
  std::uint8_t readByte();

  // Text frames (TagId3v2TextFrames.cpp).
  void ReadTextFrame();
  static const TextTarget& textTarget(TTagID3FrameKind kind);
  void appendLanguages(std::string text);

  // The other frames (TagId3v2OtherFrames.cpp, TagId3v2PictureFrame.cpp).
  void ReadUrlFrame();
  void ReadPictureFrame();
  void ReadInvolvedPeopleFrame();
  void ReadOwnershipFrame();
  void ReadPlayCounterFrame();
  void ReadPopularimeterFrame();
  void ReadEventTimingFrame();
  void ReadCommentFrame();
  void ReadObjectFrame();
  void ReadTermsOfUseFrame();
  void ReadLyricsFrame();
  void ReadCDIdentifierFrame();

  bool tagPresent_ = false;
  std::string fileName_;
  double version_ = 0;
  bool unsynchronisation_ = false;
  bool extendedHeader_ = false;
  bool experimental_ = false;
  std::int32_t tagSize_ = 0;

  TTagID3Text texts_;
  TTagID3Web web_;
  TTagID3UDText userDefinedText_;
  TTagID3UDUrl userDefinedWeb_;
  TTagIdIpl involvedPeople_;
  TTagIdImages images_;
  TTagID3Owner owner_;
  TTagID3Popularimeter popularimeter_;
  std::uint32_t playCounter_ = 0;

  // Exists only while a tag's frames are walked.
  std::unique_ptr<TTagID3Stream> tagStream_;
  TFrameHeader frameHeader_ = {};
  TTagID3FrameKind frameKind_ = fkUnknown;
  std::array<TTagID3EventTiming, EventTimingCapacity> eventTimings_ = {};
  std::int32_t eventTimingCount_ = 0;
  std::uint8_t timeStampFormat_ = 0;
  std::array<std::uint8_t, CDIdentifierCapacity> cdIdentifier_ = {};
  std::int32_t cdIdentifierLength_ = 0;
};
