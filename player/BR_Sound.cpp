// The master volume, the volume slider and the Sound button (mute).
//
// Threads: everything here runs on the user-interface thread, except wakeUpEventLoop, which the
// mixer thread calls while a mixer call waits for it (winapi/MixerThread.h).

#include "BR_Sound.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSignalBlocker>
#include <QThread>
#include <QTimer>
#include <algorithm>

#include "BR_Const.h"
#include "BR_Main.h"
#include "base/Exceptions.h"
#include "base/Format.h"
#include "winapi/MixerThread.h"

namespace {

constexpr HMIXEROBJ kMixer = 0;

MIXERCONTROLDETAILS volumeDetails(const MIXERCONTROL& control,
                                  MIXERCONTROLDETAILS_UNSIGNED& value) {
  MIXERCONTROLDETAILS details{};
  details.cbStruct = sizeof(details);
  details.dwControlID = control.dwControlID;
  details.cChannels = 1;  // one value for all channels
  details.cMultipleItems = 0;
  details.cbDetails = sizeof(value);
  details.paDetails = &value;
  return details;
}

// While a mixer call waits for the sound server, the window goes on painting, answering the window
// system and serving second starts. The user's keys and clicks wait for the answer, so that no
// volume change or mute starts inside another. Before the event loop runs (the start-up) nothing
// is handled: the window is not built yet.
bool handleEventsUntil(std::chrono::steady_clock::time_point deadline) {
  if (QCoreApplication::instance() == nullptr || QThread::currentThread()->loopLevel() == 0)
    return false;
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  if (left.count() <= 0) return true;
  QTimer deadlineTimer;  // its timeout ends the wait for events at the deadline
  deadlineTimer.setSingleShot(true);
  deadlineTimer.setTimerType(Qt::PreciseTimer);
  deadlineTimer.start(left);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                  QEventLoop::WaitForMoreEvents);
  return true;
}

void wakeUpEventLoop() {
  const QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr) return;
  if (QAbstractEventDispatcher* dispatcher =
          QAbstractEventDispatcher::instance(application->thread()))
    dispatcher->wakeUp();
}

}  // namespace

MMRESULT GetMasterVolumeControl(HMIXEROBJ mixer, MIXERCONTROL& control) {
  MIXERLINE line{};
  line.cbStruct = sizeof(line);
  line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
  const MMRESULT result = mixerGetLineInfoA(mixer, &line, MIXER_GETLINEINFOF_COMPONENTTYPE);
  if (result != MMSYSERR_NOERROR) return result;
  MIXERLINECONTROLS controls{};
  controls.cbStruct = sizeof(controls);
  controls.dwLineID = line.dwLineID;
  controls.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
  controls.cControls = 1;
  controls.cbmxctrl = sizeof(MIXERCONTROL);
  controls.pamxctrl = &control;
  return mixerGetLineControlsA(mixer, &controls, MIXER_GETLINECONTROLSF_ONEBYTYPE);
}

DWORD GetMasterVolume(HMIXEROBJ mixer) {
  MIXERCONTROL control{};
  if (GetMasterVolumeControl(mixer, control) != MMSYSERR_NOERROR) return 0;
  MIXERCONTROLDETAILS_UNSIGNED value{};
  MIXERCONTROLDETAILS details = volumeDetails(control, value);
  if (mixerGetControlDetailsA(mixer, &details, MIXER_GETCONTROLDETAILSF_VALUE) != MMSYSERR_NOERROR)
    return 0;
  return value.dwValue;
}

void SetMasterVolume(HMIXEROBJ mixer, WORD value) {
  MIXERCONTROL control{};
  MMRESULT result = GetMasterVolumeControl(mixer, control);
  if (result == MMSYSERR_NOERROR) {
    MIXERCONTROLDETAILS_UNSIGNED detail{value};
    const MIXERCONTROLDETAILS details = volumeDetails(control, detail);
    result = mixerSetControlDetails(mixer, &details, MIXER_SETCONTROLDETAILSF_VALUE);
  }
  if (result != MMSYSERR_NOERROR)
    throw Exception(Format("SetMasterVolume failure, multimedia system error #%d", int(result)));
}

void TfrmMain::setUpSound() {
  SetMixerWaitHooks({handleEventsUntil, wakeUpEventLoop});
  sdSound->OnChange = [this] { sdSoundChange(); };
  connect(btSound, &QAbstractButton::clicked, this, &TfrmMain::btSoundClick);
}

// Start-up step 3. Placing the slider writes the held position (a master volume above the slider's
// maximum comes down to it) but does not un-mute: Sound keeps its stored value.
void TfrmMain::takeVolumeFromMaster() {
  const DWORD volume = GetMasterVolume(kMixer);
  const int held = int(std::min<DWORD>(volume, DWORD(sdSound->MaxValue())));
  if (held != sdSound->Position()) {
    const QSignalBlocker noChangeRule(sdSound);
    sdSound->SetPosition(held);
    SetMasterVolume(kMixer, WORD(held));
  }
  if (!PlayerState.Sound) SetMasterVolume(kMixer, 0);
}

// The flag changes only once the mixer took the volume: after an error everything stays as it was.
void TfrmMain::ToggleSound() {
  if (PlayerState.Sound) {
    SetMasterVolume(kMixer, 0);
    PlayerState.Sound = false;
    btSound->SetGlyph(btSound->GlyphDisabled());
    sdSound->setEnabled(false);
  } else {
    SetMasterVolume(kMixer, WORD(sdSound->Position()));
    PlayerState.Sound = true;
    btSound->SetGlyph(btSound->GlyphDown());
    sdSound->setEnabled(true);
  }
}

// Any change of the volume un-mutes.
void TfrmMain::sdSoundChange() {
  SetMasterVolume(kMixer, WORD(sdSound->Position()));
  if (!PlayerState.Sound) ToggleSound();
}

void TfrmMain::btSoundClick() { ToggleSound(); }
