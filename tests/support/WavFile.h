#pragma once

// Small audio files for tests and benchmarks: PCM WAV bytes of a quiet tone, written by hand.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

// 16-bit mono samples of a quiet 440 Hz tone.
inline std::vector<int16_t> ToneSamples(int milliseconds, int rate) {
  std::vector<int16_t> samples(size_t(int64_t(rate) * milliseconds / 1000));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = int16_t(3000 * std::sin(2 * M_PI * 440 * double(i) / rate));
  return samples;
}

inline void AppendLittleEndian(std::string& bytes, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes += char((value >> (8 * i)) & 0xFF);
}

// A whole PCM WAV file of the given length at 22,050 Hz (a header and no samples for 0).
inline std::string PcmWavBytes(int milliseconds) {
  const int rate = 22050;
  const std::vector<int16_t> samples = ToneSamples(milliseconds, rate);
  const uint32_t dataSize = uint32_t(samples.size() * 2);
  std::string bytes = "RIFF";
  AppendLittleEndian(bytes, 36 + dataSize, 4);
  bytes += "WAVEfmt ";
  AppendLittleEndian(bytes, 16, 4);        // fmt chunk size
  AppendLittleEndian(bytes, 1, 2);         // PCM
  AppendLittleEndian(bytes, 1, 2);         // mono
  AppendLittleEndian(bytes, rate, 4);      // sample rate
  AppendLittleEndian(bytes, rate * 2, 4);  // bytes per second
  AppendLittleEndian(bytes, 2, 2);         // block align
  AppendLittleEndian(bytes, 16, 2);        // bits per sample
  bytes += "data";
  AppendLittleEndian(bytes, dataSize, 4);
  for (int16_t sample : samples) AppendLittleEndian(bytes, uint16_t(sample), 2);
  return bytes;
}
