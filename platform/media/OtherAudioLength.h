#pragma once

// The lengths the MPEG frame reader cannot give (AudioLength.h): TagLib's audio properties, read
// with a bound on what TagLib reads, else GStreamer's discoverer, which gives up after 5 seconds.
// Part of the media library (MediaBackend.h).

class TFileStream;

// The length of file in milliseconds, read from file where TagLib knows its format (the reader
// positions it); the discoverer opens the path again. MPEG audio whose frames were not found near
// its start (mpegAudio) goes to the discoverer alone: TagLib would search the whole file for a
// first frame. Raises EMCIDeviceError with the discoverer's text when it cannot read the file (not
// audio, no audio stream in it).
int OtherAudioLengthMs(TFileStream& file, bool mpegAudio);
