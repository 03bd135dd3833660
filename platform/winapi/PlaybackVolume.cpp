#include "winapi/PlaybackVolume.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

namespace {

constexpr char kControlDevice[] = "default";
constexpr char kMasterName[] = "Master";

struct MixerCloser {
  void operator()(snd_mixer_t* mixer) const { snd_mixer_close(mixer); }
};
using MixerHandle = std::unique_ptr<snd_mixer_t, MixerCloser>;

// A busy sound server refuses connections for a moment once its short queue of connections
// waiting to be accepted is full: the control device is asked again a few times, briefly.
constexpr int kAttachAttempts = 6;
constexpr auto kFirstAttachPause = std::chrono::milliseconds(2);

// The simple mixer of the control device, with its elements loaded; null when it cannot be opened.
MixerHandle openMixer() {
  for (int attempt = 1;; ++attempt) {
    snd_mixer_t* raw = nullptr;
    if (snd_mixer_open(&raw, 0) < 0) return nullptr;
    MixerHandle mixer(raw);
    const int attached = snd_mixer_attach(raw, kControlDevice);
    if (attached == -ECONNREFUSED && attempt < kAttachAttempts) {
      std::this_thread::sleep_for(kFirstAttachPause * (1 << (attempt - 1)));
      continue;
    }
    if (attached < 0) return nullptr;
    if (snd_mixer_selem_register(raw, nullptr, nullptr) < 0) return nullptr;
    if (snd_mixer_load(raw) < 0) return nullptr;
    return mixer;
  }
}

snd_mixer_elem_t* findElement(snd_mixer_t* mixer) {
  snd_mixer_elem_t* first = nullptr;
  for (snd_mixer_elem_t* element = snd_mixer_first_elem(mixer); element != nullptr;
       element = snd_mixer_elem_next(element)) {
    if (!snd_mixer_selem_is_active(element) || !snd_mixer_selem_has_playback_volume(element))
      continue;
    if (std::strcmp(snd_mixer_selem_get_name(element), kMasterName) == 0 &&
        snd_mixer_selem_get_index(element) == 0)
      return element;
    if (first == nullptr) first = element;
  }
  return first;
}

// The device's volume element, kept open while the object lives.
class OpenElement {
 public:
  OpenElement() : mixer_(openMixer()) {
    if (mixer_) element_ = findElement(mixer_.get());
    if (element_ != nullptr) snd_mixer_selem_get_playback_volume_range(element_, &min_, &max_);
  }

  TPlaybackVolumeResult status() const {
    if (!mixer_) return TPlaybackVolumeResult::NoDevice;
    if (element_ == nullptr) return TPlaybackVolumeResult::NoPlaybackVolume;
    return TPlaybackVolumeResult::Ok;
  }
  snd_mixer_elem_t* element() const { return element_; }
  long min() const { return min_; }
  long max() const { return max_; }

 private:
  MixerHandle mixer_;
  snd_mixer_elem_t* element_ = nullptr;
  long min_ = 0;
  long max_ = 0;
};

bool hasChannel(snd_mixer_elem_t* element, int channel) {
  return snd_mixer_selem_has_playback_channel(element,
                                              static_cast<snd_mixer_selem_channel_id_t>(channel));
}

}  // namespace

long VolumeToElement(std::uint32_t volume, long min, long max) {
  const std::int64_t held = std::min(volume, kFullVolume);
  const std::int64_t range = std::int64_t(max) - min;
  return long(min + (held * range + kFullVolume / 2) / kFullVolume);
}

std::uint32_t VolumeFromElement(long value, long min, long max) {
  const std::int64_t range = std::int64_t(max) - min;
  if (range <= 0) return 0;
  const std::int64_t offset = std::clamp<std::int64_t>(std::int64_t(value) - min, 0, range);
  return std::uint32_t((offset * kFullVolume + range / 2) / range);
}

TPlaybackVolumeResult FindPlaybackVolume(TPlaybackVolumeElement& found) {
  const OpenElement open;
  if (open.status() != TPlaybackVolumeResult::Ok) return open.status();
  snd_mixer_elem_t* element = open.element();
  int channels = 0;
  for (int channel = 0; channel <= SND_MIXER_SCHN_LAST; ++channel)
    if (hasChannel(element, channel)) ++channels;
  found.name = snd_mixer_selem_get_name(element);
  found.channels = std::max(channels, 1);
  found.steps = open.max() - open.min();
  return TPlaybackVolumeResult::Ok;
}

TPlaybackVolumeResult ReadPlaybackVolume(std::uint32_t& volume) {
  const OpenElement open;
  if (open.status() != TPlaybackVolumeResult::Ok) return open.status();
  snd_mixer_elem_t* element = open.element();
  bool read = false;
  long highest = 0;
  for (int channel = 0; channel <= SND_MIXER_SCHN_LAST; ++channel) {
    long value = 0;
    if (!hasChannel(element, channel)) continue;
    if (snd_mixer_selem_get_playback_volume(
            element, static_cast<snd_mixer_selem_channel_id_t>(channel), &value) < 0)
      return TPlaybackVolumeResult::Refused;
    highest = read ? std::max(highest, value) : value;
    read = true;
  }
  if (!read) return TPlaybackVolumeResult::Refused;
  volume = VolumeFromElement(highest, open.min(), open.max());
  return TPlaybackVolumeResult::Ok;
}

TPlaybackVolumeResult WritePlaybackVolume(std::uint32_t volume) {
  const OpenElement open;
  if (open.status() != TPlaybackVolumeResult::Ok) return open.status();
  const long value = VolumeToElement(volume, open.min(), open.max());
  if (snd_mixer_selem_set_playback_volume_all(open.element(), value) < 0)
    return TPlaybackVolumeResult::Refused;
  return TPlaybackVolumeResult::Ok;
}
