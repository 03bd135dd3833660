/*
 * Turns the component's commands into calls on one PlaybinDevice, or into a single length reading
 * when it only measures, and decides when a completion notice is due. A playing command fetches
 * the device first, so that an error leaves the notify flag untouched, then takes the flag and
 * settles the notice still owed by the running play before it acts. Play and a resume leave their
 * own notice pending until the device reports an end or a failure.
 */
#include "media/MediaPlayer.h"

#include "base/Exceptions.h"
#include "media/AudioLength.h"
#include "media/PlaybinDevice.h"

namespace {

unsigned newDeviceId() {
  static unsigned last = 0;
  // Zero stands for no device, so a counter that wraps goes from the largest value to 1.
  if (++last == 0) ++last;
  return last;
}

}  // namespace

TMediaPlayerComponent::TMediaPlayerComponent(QObject* parent) : QObject(parent) {}

// Defaulted here, where PlaybinDevice is a complete type, as deleting it through the unique_ptr
// requires.
TMediaPlayerComponent::~TMediaPlayerComponent() = default;

TMPModes TMediaPlayerComponent::Mode() const {
  if (deviceId_ == 0) return TMPModes::mpNotReady;
  // Open without a player means opened for measuring.
  if (!player_) return TMPModes::mpStopped;
  switch (player_->state()) {
    case PlaybinDevice::State::Playing:
      return TMPModes::mpPlaying;
    case PlaybinDevice::State::Paused:
      return TMPModes::mpPaused;
    case PlaybinDevice::State::Stopped:
      break;
  }
  return TMPModes::mpStopped;
}

void TMediaPlayerComponent::Open() { openDevice(nullptr); }

void TMediaPlayerComponent::Open(TFileStream& file) {
  fileName_ = file.FileName();
  openDevice(&file);
}

void TMediaPlayerComponent::openDevice(TFileStream* file) {
  const bool notice = takeNoticeRequest(false);
  closeDevice();
  if (measureOnly_) {
    measuredLengthMs_ = file ? ReadAudioLengthMs(*file) : ReadAudioLengthMs(fileName_);
  } else {
    PlaybinDevice::Events events;
    // Both end the play that asked for a notice.
    events.ended = [this] { endPlayNotice(); };
    events.failed = [this] { endPlayNotice(); };
    player_ = std::make_unique<PlaybinDevice>(fileName_, std::move(events));
  }
  // Set only once the length is read or the player built: if either raises, the identifier stays 0
  // from closeDevice.
  deviceId_ = newDeviceId();
  if (notice) postNotice();
}

void TMediaPlayerComponent::Close() {
  if (deviceId_ == 0) return;
  const bool notice = takeNoticeRequest(false);
  closeDevice();
  if (notice) postNotice();
}

int TMediaPlayerComponent::Length() const {
  checkOpen();
  return player_ ? player_->lengthMs() : measuredLengthMs_;
}

int TMediaPlayerComponent::Position() { return player_ ? player_->positionMs() : 0; }

void TMediaPlayerComponent::SetPosition(int positionMs) {
  PlaybinDevice& device = player();
  const bool notice = takeNoticeRequest(false);
  endPlayNotice();
  device.seek(positionMs);
  if (notice) postNotice();
}

void TMediaPlayerComponent::Play() {
  PlaybinDevice& device = player();
  const bool notice = takeNoticeRequest(true);
  endPlayNotice();
  // Stored after endPlayNotice, which would otherwise send it as the old play's notice, and before
  // play(), so that an end or failure reported from then on finds it.
  playNoticePending_ = notice;
  device.play();
}

void TMediaPlayerComponent::Pause() {
  PlaybinDevice& device = player();
  switch (device.state()) {
    case PlaybinDevice::State::Playing: {
      const bool notice = takeNoticeRequest(false);
      endPlayNotice();
      device.pause();
      if (notice) postNotice();
      break;
    }
    case PlaybinDevice::State::Paused:
      // Resuming plays on from the paused position; its notice, if asked, comes at the end.
      playNoticePending_ = takeNoticeRequest(false);
      device.play();
      break;
    case PlaybinDevice::State::Stopped:
      break;
  }
}

void TMediaPlayerComponent::Stop() {
  PlaybinDevice& device = player();
  const bool notice = takeNoticeRequest(false);
  endPlayNotice();
  device.stop();
  if (notice) postNotice();
}

void TMediaPlayerComponent::Rewind() { SetPosition(0); }

void TMediaPlayerComponent::SetNotify(bool notify) {
  notify_ = notify;
  notifySet_ = true;
}

void TMediaPlayerComponent::checkOpen() const {
  if (deviceId_ == 0) throw EMCIDeviceError("No MCI device open");
}

PlaybinDevice& TMediaPlayerComponent::player() {
  checkOpen();
  if (!player_) throw EMCIDeviceError("The device only measures lengths");
  return *player_;
}

bool TMediaPlayerComponent::takeNoticeRequest(bool byDefault) {
  // SetNotify holds for one command: after SetNotify(false) one Play gives false and the next
  // gives true, while notify_ keeps its value for Notify().
  const bool notice = notifySet_ ? notify_ : byDefault;
  notifySet_ = false;
  return notice;
}

void TMediaPlayerComponent::endPlayNotice() {
  if (!playNoticePending_) return;
  // Cleared first, so one play sends at most one notice even when a stop and the device's own
  // report both arrive here.
  playNoticePending_ = false;
  postNotice();
}

void TMediaPlayerComponent::postNotice() {
  // With this as context, Qt drops the queued call if the component is destroyed first; OnNotify
  // is looked up at delivery.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (OnNotify) OnNotify();
      },
      Qt::QueuedConnection);
}

void TMediaPlayerComponent::closeDevice() {
  endPlayNotice();
  player_.reset();
  measuredLengthMs_ = 0;
  deviceId_ = 0;
}
