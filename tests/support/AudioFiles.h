#pragma once

// Short audio files that tests and benchmarks make on the spot.

#include <cstdint>
#include <string>
#include <vector>

// 16-bit mono samples of a quiet 440 Hz tone, milliseconds long at rate samples per second.
std::vector<int16_t> ToneSamples(int milliseconds, int rate);

// Writes a PCM WAV file of the tone (16-bit mono; a header and no samples for 0 ms) to path and
// returns path.
std::string WriteWavFile(const std::string& path, int milliseconds, int rate = 22050);

// A 128-byte ID3v1 trailer: the marker, then the fields, each text padded with zero bytes or cut
// to its width (30, 30, 30, 4, 30), then the genre byte.
std::string Id3v1Trailer(const std::string& title, const std::string& artist,
                         const std::string& album, const std::string& year,
                         const std::string& comment, std::uint8_t genre,
                         const std::string& marker = "TAG");

// Runs a GStreamer pipeline description to its end; false when an element is missing or it fails.
bool RunGstPipeline(const std::string& description);
// Whether GStreamer has an element of that factory.
bool HasGstElement(const char* factory);

// Writes constant-bit-rate MP3 (128 kbit/s unless told, MPEG-1 at 44.1 kHz) of a tone to path,
// buffers x 1024 samples (43: about one second, 1,045 ms with the encoder's padding), and returns
// path; "" when there is no MP3 encoder or it fails.
std::string EncodeMp3File(const std::string& path, int buffers = 43, int bitrateKbps = 128);

// Writes MP3 of variable bit rate without a Xing or VBRI header, as stream captures are: about
// highSeconds at 320 kbit/s, then about lowSeconds at 32 kbit/s (each part with its encoder's
// padding, some 50 ms), and returns path; "" without an MP3 encoder.
std::string EncodeHeaderlessVbrMp3File(const std::string& path, int highSeconds, int lowSeconds);

// Writes a copy of the MP3 file at mp3 to path with a Xing header in front that gives frames as the
// file's frame count (a silent frame of the first frame's kind), and returns path; "" when mp3
// cannot be read.
std::string WriteMp3WithXingFrames(const std::string& mp3, const std::string& path, int frames);
