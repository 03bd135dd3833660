#pragma once

// ALSA configurations of a test's own, so that only the tests meant to touch the system master
// volume reach it: while an AlsaConfig lives, ALSA_CONFIG_PATH names a file holding its text, in
// place of the system's configuration; afterwards it is as before. ALSA rereads its configuration
// when the variable changes.

#include <string>

#include "TempDir.h"

// Mixer 0 as a PulseAudio sink that does not exist: its "Master" reads 0 and keeps nothing written.
// The player tests run on it, so that their start-up never writes the system master volume.
extern const char kDetachedMixerConfig[];
// A control device without any playback volume (only capture volumes): a machine without speakers.
extern const char kNoPlaybackVolumeConfig[];

// Mixer 0 as the PulseAudio sink named sink; with renamedMaster, its "Master" element appears
// under that name instead (a device without "Master").
std::string SinkMixerConfig(const std::string& sink, const std::string& renamedMaster = "");

class AlsaConfig {
 public:
  explicit AlsaConfig(const std::string& text);
  ~AlsaConfig();
  AlsaConfig(const AlsaConfig&) = delete;
  AlsaConfig& operator=(const AlsaConfig&) = delete;

 private:
  TempDir folder_;
  std::string previous_;
  bool hadPrevious_ = false;
};
