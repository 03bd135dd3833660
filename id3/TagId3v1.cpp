/*
 * Fetches the last 128 bytes of a file, accepts them only when they begin with the marker, and
 * cuts them into texts and a genre. Reading by path and from an open file both load a block
 * through ReadTagBlock and pass it with the outcome to takeTag, which replaces all six values, so
 * nothing of an earlier file remains. FileHasTag makes the same test without touching an object.
 */
#include "TagId3v1.h"

#include <cstring>

#include "base/Streams.h"

namespace {

// Field offsets and widths within the trailer.
constexpr int kTitleOffset = 3;
// Each offset is the one before plus its width: 3 + 30 = 33, and at the end 97 + 30 = 127, the
// last byte.
constexpr int kArtistOffset = 33;
constexpr int kAlbumOffset = 63;
constexpr int kYearOffset = 93;
constexpr int kCommentOffset = 97;
constexpr int kGenreOffset = 127;
constexpr int kTextWidth = 30;
constexpr int kYearWidth = 4;

bool startsWithMarker(const std::uint8_t* bytes) { return std::memcmp(bytes, "TAG", 3) == 0; }

// 125 stays a genre; 126 and 255 both become grNone.
TGenre genreFromByte(std::uint8_t byte) { return byte < grNone ? TGenre(byte) : grNone; }

}  // namespace

void TTagId3v1::SetFileName(const std::string& path) {
  if (path == fileName_) return;
  fileName_ = path;
  TTagBlock block;
  // block is not initialised, so its bytes count only when found is true.
  const bool found = ReadTagBlock(fileName_, block);
  takeTag(block, found);
}

bool TTagId3v1::ReadFromOpenFile(TFileStream& file) {
  fileName_ = file.FileName();
  TTagBlock block;
  const bool found = ReadTagBlock(file, block);
  return takeTag(block, found);
}

bool TTagId3v1::takeTag(const TTagBlock& block, bool found) {
  if (found) {
    songName_ = FieldToString(&block[kTitleOffset], kTextWidth);
    artist_ = FieldToString(&block[kArtistOffset], kTextWidth);
    album_ = FieldToString(&block[kAlbumOffset], kTextWidth);
    year_ = FieldToString(&block[kYearOffset], kYearWidth);
    comment_ = FieldToString(&block[kCommentOffset], kTextWidth);
    genre_ = genreFromByte(block[kGenreOffset]);
  } else {
    songName_.clear();
    artist_.clear();
    album_.clear();
    year_.clear();
    comment_.clear();
    genre_ = grNone;
  }
  return found;
}

bool TTagId3v1::ReadTagBlock(const std::string& path, TTagBlock& buffer) {
  try {
    return ReadTagBlock(*TFileStream::OpenRead(path), buffer);
  } catch (...) {
    return false;
  }
}

bool TTagId3v1::ReadTagBlock(TStream& file, TTagBlock& buffer) {
  // The seek fails for a file shorter than the trailer.
  if (file.Seek(-TagSize, soEnd) < 0) return false;
  // A short read ends the test before the marker is compared.
  return file.Read(buffer.data(), TagSize) == TagSize && startsWithMarker(buffer.data());
}

bool TTagId3v1::FileHasTag(const std::string& path) {
  try {
    const auto file = TFileStream::OpenRead(path);
    std::uint8_t marker[3];
    // The seek fails for a file shorter than the trailer.
    if (file->Seek(-TagSize, soEnd) < 0) return false;
    return file->Read(marker, 3) == 3 && startsWithMarker(marker);
  } catch (...) {
    return false;
  }
}

std::string TTagId3v1::FieldToString(const std::uint8_t* bytes, int width) {
  const auto* text = reinterpret_cast<const char*>(bytes);
  // A full field has no zero byte, so the search must stop at width.
  const void* zero = std::memchr(text, 0, static_cast<size_t>(width));
  const size_t length = zero ? static_cast<size_t>(static_cast<const char*>(zero) - text)
                             : static_cast<size_t>(width);
  return std::string(text, length);
}
