/*
 * Measures audio length by trying the MPEG frame headers first, for files with an MPEG extension,
 * and the media backend for whatever that leaves open. The path overload only opens the file and
 * passes it to the stream overload, where the choice is made.
 */
#include "media/AudioLength.h"

#include <memory>

#include "base/AsciiText.h"
#include "base/Exceptions.h"
#include "base/FileUtils.h"
#include "base/Streams.h"
#include "media/MediaBackend.h"
#include "media/MpegAudioLength.h"

// The extensions TagLib reads as MPEG audio, and layer I, which it does not know.
bool IsMpegAudioFileName(const std::string& path) {
  const std::string extension = AsciiLower(ExtractFileExt(path));
  return extension == ".mp3" || extension == ".mp2" || extension == ".mp1";
}

std::optional<int> MpegAudioFileLengthMs(const std::string& path) {
  try {
    // The opened file is a temporary that lives until the measuring returns.
    return MpegAudioLengthMs(*TFileStream::OpenRead(path));
  } catch (const EFOpenError&) {
    return std::nullopt;
  }
}

int ReadAudioLengthMs(const std::string& path) {
  std::unique_ptr<TFileStream> file;
  try {
    file = TFileStream::OpenRead(path);
  } catch (const EFOpenError& error) {
    throw EMCIDeviceError(error.Message);
  }
  return ReadAudioLengthMs(*file);
}

int ReadAudioLengthMs(TFileStream& file) {
  const std::string& path = file.FileName();
  const bool mpegAudio = IsMpegAudioFileName(path);
  // The test is for a value being present, so a measured length of 0 is returned too.
  if (mpegAudio)
    if (const std::optional<int> length = MpegAudioLengthMs(file)) return *length;
  return MediaBackend().otherAudioLengthMs(file, mpegAudio);
}
