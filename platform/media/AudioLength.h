#pragma once

// Measuring the length of an audio file without playing it.

#include <string>

// The length of the audio file at path in milliseconds (0 for a file without samples). TagLib's
// audio properties are read first; a file that TagLib does not read, or reads without finding a
// sample rate, is handed to GStreamer's discoverer. Raises EMCIDeviceError with the discoverer's
// text when neither can read the file (missing, not audio, or no audio stream in it).
int ReadAudioLengthMs(const std::string& path);
