// The attached-picture frame (APIC): the picture data goes through a temporary file into the
// picture object of its type.
#include <array>
#include <string_view>

#include "TagId3v2.h"
#include "base/AsciiText.h"
#include "base/Exceptions.h"
#include "base/FileUtils.h"
#include "base/TempFiles.h"

namespace {

constexpr size_t kMaxExtensionLength = 8;

bool isAsciiLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The picture file's extension, from the MIME type's subtype (the part after its first "/", or
// all of it), lower-cased; "" when nothing usable is left.
std::string pictureExtension(const std::string& mimeType) {
  const size_t slash = mimeType.find('/');
  const std::string subtype =
      AsciiLower(slash == std::string::npos ? mimeType : mimeType.substr(slash + 1));
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kKnown = {{
      {"jpeg", ".jpg"},
      {"x-png", ".png"},
      {"bitmap", ".bmp"},
      {"x-ms-bmp", ".bmp"},
      {"tiff", ".tif"},
      {"x-pict", ".pic"},
  }};
  for (const auto& [known, extension] : kKnown) {
    if (subtype == known) return std::string(extension);
  }
  // The subtype comes from the file: only letters and digits may reach the file name, so that
  // the picture file stays in the temporary folder.
  std::string kept;
  for (const char c : subtype) {
    if (isAsciiLetterOrDigit(c) && kept.size() < kMaxExtensionLength) kept.push_back(c);
  }
  return kept.empty() ? std::string() : "." + kept;
}

// The reader's temporary files, deleted whichever way the reader leaves. The picture file is
// deleted only once the reader has created it: a file of that name made by anybody else stays.
struct TemporaryFiles {
  ~TemporaryFiles() {
    if (pictureCreated) DeleteFile(pictureFile);
    if (!systemFile.empty()) DeleteFile(systemFile);
  }
  std::string systemFile;  // the empty file the system made for the unique name
  std::string pictureFile;
  bool pictureCreated = false;
};

}  // namespace

void TTagID3v2::ReadPictureFrame() {
  TTagID3Stream& stream = *tagStream_;
  const bool unicode = stream.ReadIsUnicode();
  std::string mimeType;
  stream.ReadAnsiString(mimeType);
  if (stream.BytesTillEndOfFrame() <= 0) return;
  const int pictureType = readByte();
  // Only the types 0 to 20 have a place among the pictures.
  if (pictureType >= TTagIdPictures::Count) return;
  const std::string description = readEncodedText(unicode);
  TTagIdPicturesDesc& infos = images_.Infos();

  // A link instead of picture data is not followed.
  if (mimeType == "-->") {
    infos.StoreDescription(pictureType, description);
    return;
  }
  const std::string extension = pictureExtension(mimeType);
  TemporaryFiles files;
  if (!extension.empty()) files.systemFile = GetTempFileNameA(GetTempPathA(), "TagID3Pic");
  if (files.systemFile.empty()) {
    infos.StoreDescription(pictureType, description);
    return;
  }
  files.pictureFile = ChangeFileExt(files.systemFile, extension);
  try {
    files.pictureCreated = stream.SaveRestToNewFile(files.pictureFile);
  } catch (const EWriteError&) {
    // The file was created before its bytes were refused.
    files.pictureCreated = true;
    throw;
  }
  if (!files.pictureCreated) return;
  infos.StoreDescription(pictureType, description);
  try {
    images_.Pictures().Picture(pictureType).LoadFromFile(files.pictureFile);
  } catch (const EInvalidGraphic&) {
    // Bytes that are no picture of their kind leave the picture as it was.
  }
}
