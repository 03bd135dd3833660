// Threads: the public calls run on the calling (user-interface) thread and hand their ALSA work to
// the mixer thread, which alone touches the kept handle (see PlaybackVolume.h).
#include "winapi/PlaybackVolume.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include "winapi/MixerThread.h"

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

bool hasChannel(snd_mixer_elem_t* element, int channel) {
  return snd_mixer_selem_has_playback_channel(element,
                                              static_cast<snd_mixer_selem_channel_id_t>(channel));
}

// The volume element of the kept handle, as a call finds it.
struct Element {
  snd_mixer_elem_t* element = nullptr;
  long min = 0;
  long max = 0;
};

// What a call gives back from the mixer thread.
struct Answer {
  TPlaybackVolumeResult result = TPlaybackVolumeResult::NoDevice;
  std::uint32_t volume = 0;
  TPlaybackVolumeElement found;
};

// The control device's handle, kept open from its first use until a call on it fails. Mixer
// thread only.
class KeptMixer {
 public:
  // The element, with the changes other programs made since the last call taken in (elements may
  // have come and gone, and a write of the value last seen would be skipped).
  TPlaybackVolumeResult element(Element& found) {
    open();
    if (!mixer_) return TPlaybackVolumeResult::NoDevice;
    // Fails when the sound server has dropped the connection: the device is gone.
    if (snd_mixer_handle_events(mixer_.get()) < 0) return TPlaybackVolumeResult::NoDevice;
    found.element = findElement(mixer_.get());
    if (found.element == nullptr) return TPlaybackVolumeResult::NoPlaybackVolume;
    snd_mixer_selem_get_playback_volume_range(found.element, &found.min, &found.max);
    return TPlaybackVolumeResult::Ok;
  }
  void open() {
    if (!mixer_) mixer_ = openMixer();
  }
  void close() { mixer_.reset(); }

 private:
  MixerHandle mixer_;
};

// Set when a call got no answer: the next call that runs closes the handle and opens it again.
std::atomic<bool> reopenMixer{false};

// The kept handle for the job that runs now, closed first when a call got no answer. Never
// destroyed: the mixer thread may still be in it, stuck on a stopped server, at the end.
KeptMixer& keptMixer() {
  static KeptMixer* const mixer = new KeptMixer;
  if (reopenMixer.exchange(false)) mixer->close();
  return *mixer;
}

// Runs use on the kept handle's element on the mixer thread. A call that fails closes the handle,
// so that the next call opens the device again and finds a changed one; a call that gets no answer
// in time fails as a device that cannot be opened.
Answer onMixerThread(std::function<void(const Element&, Answer&)> use) {
  auto answer = std::make_shared<Answer>();
  const bool answered = RunOnMixerThread([use = std::move(use), answer] {
    KeptMixer& mixer = keptMixer();
    Element element;
    answer->result = mixer.element(element);
    if (answer->result == TPlaybackVolumeResult::Ok) use(element, *answer);
    if (answer->result != TPlaybackVolumeResult::Ok) mixer.close();
  });
  if (answered) return *answer;
  reopenMixer = true;
  return Answer{};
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
  const Answer answer = onMixerThread([](const Element& open, Answer& answer) {
    int channels = 0;
    for (int channel = 0; channel <= SND_MIXER_SCHN_LAST; ++channel)
      if (hasChannel(open.element, channel)) ++channels;
    answer.found.name = snd_mixer_selem_get_name(open.element);
    answer.found.channels = std::max(channels, 1);
    answer.found.steps = open.max - open.min;
  });
  if (answer.result == TPlaybackVolumeResult::Ok) found = answer.found;
  return answer.result;
}

TPlaybackVolumeResult ReadPlaybackVolume(std::uint32_t& volume) {
  const Answer answer = onMixerThread([](const Element& open, Answer& answer) {
    bool read = false;
    long highest = 0;
    for (int channel = 0; channel <= SND_MIXER_SCHN_LAST; ++channel) {
      long value = 0;
      if (!hasChannel(open.element, channel)) continue;
      if (snd_mixer_selem_get_playback_volume(
              open.element, static_cast<snd_mixer_selem_channel_id_t>(channel), &value) < 0) {
        answer.result = TPlaybackVolumeResult::Refused;
        return;
      }
      highest = read ? std::max(highest, value) : value;
      read = true;
    }
    if (!read) answer.result = TPlaybackVolumeResult::Refused;
    answer.volume = VolumeFromElement(highest, open.min, open.max);
  });
  if (answer.result == TPlaybackVolumeResult::Ok) volume = answer.volume;
  return answer.result;
}

TPlaybackVolumeResult WritePlaybackVolume(std::uint32_t volume) {
  return onMixerThread([volume](const Element& open, Answer& answer) {
           const long value = VolumeToElement(volume, open.min, open.max);
           if (snd_mixer_selem_set_playback_volume_all(open.element, value) < 0)
             answer.result = TPlaybackVolumeResult::Refused;
         })
      .result;
}

void OpenPlaybackVolumeAhead() {
  PostToMixerThread([] { keptMixer().open(); });
}

void ReopenPlaybackVolumeForTesting() { reopenMixer = true; }
