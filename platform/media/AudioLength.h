#pragma once

// Measuring the length of an audio file without playing it.

#include <optional>
#include <string>

#include "base/Streams.h"

// The length of the audio file at path in milliseconds (0 for a file without samples). Only a
// regular file is opened, never blocking. MPEG audio (".mp1", ".mp2", ".mp3") is measured from its
// frame headers (MpegAudioLength.h), other files by TagLib's audio properties with a bound on what
// TagLib reads; a file that neither reads (an MPEG file without a frame near its start, a format
// TagLib does not know, no sample rate found) is handed to GStreamer's discoverer, which gives up
// after 5 seconds. Raises EMCIDeviceError with the open error's text when the file cannot be
// opened (missing, no access, not a regular file), and with the discoverer's text when it cannot
// read the file (not audio, no audio stream in it). TagLib and the discoverer are in the media
// library (MediaBackend.h), loaded at their first use.
int ReadAudioLengthMs(const std::string& path);
// The same for file, which is open for reading: the length is read from it (the reader positions
// it), so the path is opened again only by the discoverer. file stays open.
int ReadAudioLengthMs(TFileStream& file);

// The length of MPEG audio at path from its frame headers alone: nullopt when the file cannot be
// opened or holds no frame near its start. Never asks the discoverer.
std::optional<int> MpegAudioFileLengthMs(const std::string& path);

// Whether ReadAudioLengthMs takes path for MPEG audio: its extension is ".mp1", ".mp2" or ".mp3",
// in any case.
bool IsMpegAudioFileName(const std::string& path);
