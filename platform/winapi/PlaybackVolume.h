#pragma once

// The system's playback volume through ALSA's simple mixer: the element "Master" of the control
// device "default" with a playback volume, or else the device's first element with one. One handle
// is kept open from the first call; a call that fails closes it, so the next call opens the device
// again (and finds a changed one). Every call first takes in the changes the device has reported
// since the last one, so that another program's change of the volume is seen (once the sound
// server has told it, within milliseconds). A sound server that refuses the connection is asked
// again up to five times within about 60 ms.
//
// Threads: the calls are made on the user-interface thread; their ALSA work runs on the mixer
// thread (MixerThread.h), the only thread that touches the handle. A call that gets no answer
// within kMixerAnswerTime (a stopped sound server) fails with NoDevice; the handle is then opened
// anew by the next call, and calls fail at once with NoDevice while the unanswered one is still
// out.
//
// Volumes are 0..kFullVolume, scaled linearly to the element's own range and rounded to the
// nearest step, so that on a range of at least kFullVolume steps (PulseAudio's 0..65536) a value
// written and read back is the value written.

#include <cstdint>
#include <string>

constexpr std::uint32_t kFullVolume = 65535;

enum class TPlaybackVolumeResult {
  Ok,
  NoDevice,          // the control device cannot be opened
  NoPlaybackVolume,  // it has no element with a playback volume
  Refused,           // ALSA refused to read or set the value
};

struct TPlaybackVolumeElement {
  std::string name;  // the element's name, e.g. "Master"
  int channels = 0;  // its playback channels (1 for a mono element)
  long steps = 0;    // the size of its range, max - min
};

// Finds the element.
TPlaybackVolumeResult FindPlaybackVolume(TPlaybackVolumeElement& element);
// The highest of the element's channels, as 0..kFullVolume.
TPlaybackVolumeResult ReadPlaybackVolume(std::uint32_t& volume);
// Sets every channel of the element to volume (held at kFullVolume).
TPlaybackVolumeResult WritePlaybackVolume(std::uint32_t volume);

// Opens the control device on the mixer thread and returns at once, so that a sound server's
// handshake (tens of milliseconds) runs while the caller does other work; the first call then
// waits only for what is left of it. Does nothing while a call is out.
void OpenPlaybackVolumeAhead();

// Makes the next call open the control device anew, as after a failed call: for tests that point
// the control device elsewhere while a handle is kept.
void ReopenPlaybackVolumeForTesting();

// The linear scaling between 0..kFullVolume and an element's range min..max (min <= max), rounded
// to the nearest; a range of one value reads as 0.
long VolumeToElement(std::uint32_t volume, long min, long max);
std::uint32_t VolumeFromElement(long value, long min, long max);
