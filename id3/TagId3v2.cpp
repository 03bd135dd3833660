/*
 * Loads the tag bytes that follow the 10-byte header into a temporary memory stream, then walks
 * the frames in it and hands each one to the member function listed for its kind. The path and
 * open-file entries both end in ReadFromStream, which resets the old values, decodes the header
 * and fills tagStream_. Frame readers take no arguments: they work on the shared tagStream_,
 * frameHeader_ and frameKind_, so they can run only inside walkFrames. Their results go into the
 * holders, which outlive the stream.
 */
#include "TagId3v2.h"

#include <algorithm>
#include <cstring>

#include "base/ByteOrder.h"
#include "base/FileUtils.h"
#include "base/TextCodec.h"

namespace {

constexpr int kHeaderSize = 10;
constexpr int kFrameHeaderSize = 10;

// The bytes of an ID up to its first zero byte.
std::string_view idText(const char* bytes, size_t width) {
  // The bytes need no terminator: "TT2" plus a zero byte gives "TT2", and four nonzero bytes give
  // all four. The view points into the caller's buffer and must not outlive it.
  const void* zero = std::memchr(bytes, 0, width);
  return std::string_view(bytes, zero ? static_cast<const char*>(zero) - bytes : width);
}

// Drops every $00 that follows an $FF from the size bytes in place and gives the bytes kept. The
// $FF bytes are found with memchr and the runs between them moved whole: pictures hold long runs
// without one.
std::int64_t dropZerosAfterFF(std::uint8_t* bytes, std::int64_t size) {
  std::int64_t from = 0;
  std::int64_t to = 0;
  // FF 00 00 41 becomes FF 00 41: the run ends just after the FF, one zero is skipped, and the
  // second zero starts the next run and stays. Since to never passes from, a move cannot overwrite
  // bytes not yet examined.
  while (from < size) {
    const void* ff = std::memchr(bytes + from, 0xFF, static_cast<size_t>(size - from));
    const std::int64_t runEnd = ff ? static_cast<const std::uint8_t*>(ff) - bytes + 1 : size;
    if (to != from) std::memmove(bytes + to, bytes + from, static_cast<size_t>(runEnd - from));
    to += runEnd - from;
    from = runEnd;
    if (ff && from < size && bytes[from] == 0x00) ++from;
  }
  return to;
}

}  // namespace

// The member initialisers alone would leave the owner's purchase date at 0; ResetTag makes it 2.0,
// the same as after any later reset.
TTagID3v2::TTagID3v2() { ResetTag(); }

TTagID3v2::~TTagID3v2() = default;

void TTagID3v2::SetFileName(const std::string& path) {
  // ResetTag leaves tagSize_ alone, so it is cleared here, before a file without a tag can end the
  // read early.
  tagSize_ = 0;
  fileName_ = path;
  ReadFromFile(path);
}

void TTagID3v2::ReadFromOpenFile(TFileStream& file) {
  tagSize_ = 0;
  fileName_ = file.FileName();
  file.SetPosition(0);
  ReadFromStream(file);
}

void TTagID3v2::ReadFromFile(const std::string& path) {
  // A pipe, device or socket holds no tag and is never opened: it might block or have effects.
  const TPathKind kind = PathKindOf(path);
  if (kind == TPathKind::None || kind == TPathKind::Other) {
    ResetTag();
    eventTimingCount_ = 0;
    tagPresent_ = false;
    return;
  }
  const auto file = TFileStream::OpenRead(path);
  ReadFromStream(*file);
}

void TTagID3v2::ReadFromStream(TFileStream& file) {
  // Resetting before the first read keeps the previous file's frames from showing when this one
  // fails or has no tag.
  ResetTag();
  eventTimingCount_ = 0;

  std::uint8_t header[kHeaderSize];
  file.ReadBuffer(header, kHeaderSize);
  tagPresent_ = idText(reinterpret_cast<const char*>(header), 3) == "ID3";
  if (!tagPresent_) return;

  version_ = header[3] + header[4] / 100.0;
  unsynchronisation_ = (header[5] & 0x80) != 0;
  extendedHeader_ = (header[5] & 0x40) != 0;
  experimental_ = (header[5] & 0x20) != 0;
  std::uint32_t size;
  std::memcpy(&size, header + 6, 4);
  // A synchsafe size carries seven bits in each byte: 00 00 02 01 means 2 * 128 + 1 = 257.
  SynchsafeToInt(size);
  tagSize_ = static_cast<std::int32_t>(size);
  // The test is on the computed value: major 2 with revision 100 counts as 3.0 as well.
  if (version_ != 3.0) return;

  // The stream lives for this read only, whichever way it ends.
  struct Release {
    std::unique_ptr<TTagID3Stream>& stream;
    // The guard refers to the member, not to a stream, so it can be set up before the stream
    // exists and also covers an exception while loading.
    ~Release() { stream.reset(); }
  } release{tagStream_};
  tagStream_ = std::make_unique<TTagID3Stream>();
  if (unsynchronisation_) {
    RemoveUnsynchronisation(file, *tagStream_, tagSize_);
  } else {
    tagStream_->LoadFromFileStream(file, tagSize_);
  }
  // RemoveUnsynchronisation leaves the position at the end of the data, and the walk has to start
  // at its first byte.
  tagStream_->SetPosition(0);
  if (extendedHeader_ && !skipExtendedHeader()) return;
  walkFrames();
}

void TTagID3v2::RemoveUnsynchronisation(TFileStream& file, TTagID3Stream& tagStream,
                                        std::int32_t count) {
  // One read of the stored bytes, as far as the file holds them, restored in place.
  const std::int64_t stored =
      std::clamp<std::int64_t>(file.Size() - file.Position(), 0, std::max<std::int32_t>(count, 0));
  const std::int64_t start = tagStream.Size();
  tagStream.SetSize(start + stored);
  std::uint8_t* bytes = tagStream.Memory() + start;
  // Read may deliver fewer bytes than asked for; only the delivered ones are restored, and the
  // stream is then cut to what remains.
  const std::int64_t kept = dropZerosAfterFF(bytes, file.Read(bytes, stored));
  tagStream.SetSize(start + kept);
  tagStream.SetPosition(start + kept);
}

bool TTagID3v2::skipExtendedHeader() {
  TTagID3Stream& stream = *tagStream_;
  if (stream.Size() - stream.Position() < 4) return false;
  std::uint32_t size;
  stream.BeginReadFrame(4);
  stream.ReadNumber(size);
  stream.EndReadFrame();
  // The stored size does not count its own four bytes: a value of 6 passes over 10 in total.
  // Values from 0x80000000 up turn negative here and are refused.
  const auto skipped = static_cast<std::int32_t>(size);
  if (skipped < 0 || skipped > stream.Size() - stream.Position()) return false;
  stream.BeginReadFrame(skipped);
  stream.EndReadFrame();
  return true;
}

void TTagID3v2::walkFrames() {
  TTagID3Stream& stream = *tagStream_;
  const auto& readers = frameReaders();
  // A frame header in the last ten bytes is never read.
  while (stream.Size() - stream.Position() > kFrameHeaderSize) {
    std::uint8_t header[kFrameHeaderSize];
    stream.ReadBuffer(header, kFrameHeaderSize);
    std::memcpy(frameHeader_.ID.data(), header, 4);
    // Unlike the tag size, this is a plain big-endian number: 00 00 02 01 means 513.
    frameHeader_.Size = ReadBigEndian<std::uint32_t>(header + 4);
    std::memcpy(frameHeader_.Flags.data(), header + 8, 2);
    // Zero padding has no special case: ten zero bytes are a header with an empty ID and size 0,
    // and the loop moves on by ten. The kind indexes the reader table unchecked, so it must stay
    // below FrameIdCount.
    frameKind_ = FrameIdFromString(idText(frameHeader_.ID.data(), 4));

    const auto size = static_cast<std::int32_t>(frameHeader_.Size);
    // Checked against the bytes really loaded, which can be fewer than tagSize_. A frame that ends
    // exactly at the end of the data is accepted.
    if (size < 0 || size > stream.Size() - stream.Position()) break;
    stream.BeginReadFrame(size);
    const FrameReader reader = readers[frameKind_];
    try {
      if (reader) (this->*reader)();
    } catch (...) {
      stream.EndReadFrame();
      throw;
    }
    // Kinds without a reader consume nothing, so reaching the next header depends on this call and
    // not on the reader.
    stream.EndReadFrame();
  }
}

const std::array<TTagID3v2::FrameReader, FrameIdCount>& TTagID3v2::frameReaders() {
  struct Route {
    TTagID3FrameKind first;
    TTagID3FrameKind last;
    FrameReader reader;
  };
  // Each range covers all enumerators between its ends, so the order in TTagID3FrameKind matters:
  // a kind inserted inside a range gets that range's reader. Kinds in no range stay null.
  static const Route routes[] = {
      {fkAPIC, fkAPIC, &TTagID3v2::ReadPictureFrame},
      {fkCOMM, fkCOMM, &TTagID3v2::ReadCommentFrame},
      {fkETCO, fkETCO, &TTagID3v2::ReadEventTimingFrame},
      {fkGEOB, fkGEOB, &TTagID3v2::ReadObjectFrame},
      {fkIPLS, fkIPLS, &TTagID3v2::ReadInvolvedPeopleFrame},
      {fkMCDI, fkMCDI, &TTagID3v2::ReadCDIdentifierFrame},
      {fkOWNE, fkOWNE, &TTagID3v2::ReadOwnershipFrame},
      {fkPCNT, fkPCNT, &TTagID3v2::ReadPlayCounterFrame},
      {fkPOPM, fkPOPM, &TTagID3v2::ReadPopularimeterFrame},
      {fkTALB, fkTDAT, &TTagID3v2::ReadTextFrame},
      {fkTDLY, fkTDLY, &TTagID3v2::ReadTextFrame},
      {fkTENC, fkTLEN, &TTagID3v2::ReadTextFrame},
      {fkTMED, fkTMED, &TTagID3v2::ReadTextFrame},
      {fkTOAL, fkTPOS, &TTagID3v2::ReadTextFrame},
      {fkTPUB, fkTSIZ, &TTagID3v2::ReadTextFrame},
      {fkTSRC, fkTSSE, &TTagID3v2::ReadTextFrame},
      {fkTXXX, fkTYER, &TTagID3v2::ReadTextFrame},
      {fkUSER, fkUSER, &TTagID3v2::ReadTermsOfUseFrame},
      {fkUSLT, fkUSLT, &TTagID3v2::ReadLyricsFrame},
      {fkWCOM, fkWXXX, &TTagID3v2::ReadUrlFrame},
  };
  static const std::array<FrameReader, FrameIdCount> readers = [] {
    std::array<FrameReader, FrameIdCount> table = {};
    for (const Route& route : routes) {
      for (int kind = route.first; kind <= route.last; ++kind) table[kind] = route.reader;
    }
    return table;
  }();
  return readers;
}

void TTagID3v2::ReadCDIdentifierFrame() {
  const auto length = static_cast<std::int32_t>(
      std::min<std::int64_t>(tagStream_->BytesTillEndOfFrame(), CDIdentifierCapacity));
  tagStream_->ReadBuffer(cdIdentifier_.data(), length);
  cdIdentifierLength_ = length;
}

void TTagID3v2::ResetTag() {
  version_ = 0;
  unsynchronisation_ = false;
  experimental_ = false;
  extendedHeader_ = false;
  texts_.Clear();
  // Clearing the pair lists keeps their selected index and copied texts, which change only with
  // the next Add or SetItemIndex.
  userDefinedText_.Clear();
  web_.Clear();
  userDefinedWeb_.Clear();
  involvedPeople_.Clear();
  images_.Clear();
  owner_.Clear();
  popularimeter_.Clear();
  playCounter_ = 0;
  cdIdentifier_.fill(0);
  cdIdentifierLength_ = 0;
}

std::string TTagID3v2::readEncodedText(bool unicode) {
  // tagStream_ is dereferenced unchecked and is null outside a read, so this and readByte may be
  // called only from frame readers.
  if (unicode) {
    std::u16string text;
    tagStream_->ReadUnicodeString(text);
    return Utf16ToAnsi(text);
  }
  std::string text;
  tagStream_->ReadAnsiString(text);
  return text;
}

std::uint8_t TTagID3v2::readByte() {
  std::uint8_t byte = 0;
  tagStream_->ReadBuffer(&byte, 1);
  return byte;
}
