#pragma once

// The sinks of the sound server the test run started, through pactl: volumes in PulseAudio's raw
// units (0..65536 = 100%), one per channel.

#include <string>
#include <vector>

// Whether the sound server answers.
bool SoundServerRunning();

// The sink's channel volumes; empty when it cannot be read.
std::vector<long> SinkVolumes(const std::string& sink);
// Sets one volume per channel (or one for all); false when pactl refuses.
bool SetSinkVolumes(const std::string& sink, const std::vector<long>& volumes);

// A null sink of the test's own in the run's sound server, unloaded again when the object dies;
// name() is empty when it could not be loaded.
class PrivateSink {
 public:
  PrivateSink();
  ~PrivateSink();
  PrivateSink(const PrivateSink&) = delete;
  PrivateSink& operator=(const PrivateSink&) = delete;

  const std::string& name() const { return name_; }

 private:
  std::string name_;
  std::string module_;
};
