/*
 * Answers the mixer calls for a single mixer that has one speakers line with one volume control. A
 * caller goes from line to control to value: mixerGetLineInfoA hands out the line ID that
 * mixerGetLineControlsA demands, and that call hands out the control ID for reading and setting
 * the value. Each call checks its arguments before it asks the playback volume functions, whose
 * results resultOf turns into mixer codes. No state is kept here between calls.
 */
#include "winapi/Mixer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "winapi/PlaybackVolume.h"

namespace {

// The one line and its one control, found anew by every call.
constexpr DWORD kSpeakersLineId = 0xFFFF0000;
constexpr DWORD kVolumeControlId = 0;
constexpr DWORD kUniformControl = 1;  // MIXERCONTROL_CONTROLF_UNIFORM: one value for all channels
constexpr HMIXEROBJ kMixer0 = 0;

// Refused leaves the switch and shares the general error at the end with any value not listed.
MMRESULT resultOf(TPlaybackVolumeResult result) {
  switch (result) {
    case TPlaybackVolumeResult::Ok:
      return MMSYSERR_NOERROR;
    case TPlaybackVolumeResult::NoDevice:
      return MMSYSERR_BADDEVICEID;
    case TPlaybackVolumeResult::NoPlaybackVolume:
      return MIXERR_INVALLINE;
    case TPlaybackVolumeResult::Refused:
      break;
  }
  return MMSYSERR_ERROR;
}

// N is deduced from the array, so a pointer does not compile here. A name of 20 bytes in a 16-byte
// target keeps 15 and one zero; a shorter one has the whole rest zeroed, so no old bytes stay
// behind it.
template <size_t N>
void copyName(char (&target)[N], const std::string& name) {
  const size_t length = std::min(name.size(), N - 1);
  std::memcpy(target, name.data(), length);
  std::memset(target + length, 0, N - length);
}

// The checks every call of the value makes before it touches the device.
MMRESULT checkDetails(HMIXEROBJ mixer, const MIXERCONTROLDETAILS* details, DWORD flags) {
  if (mixer != kMixer0) return MMSYSERR_BADDEVICEID;
  // The flags must match exactly; one extra bit is refused.
  if (flags != (MIXER_GETCONTROLDETAILSF_VALUE | MIXER_OBJECTF_MIXER)) return MMSYSERR_INVALFLAG;
  // The null test comes first because the later ones read through details. Larger structure sizes
  // pass, but the channel count must be 1, as the control holds one value for all channels.
  if (details == nullptr || details->cbStruct < sizeof(MIXERCONTROLDETAILS) ||
      details->cChannels != 1 || details->cMultipleItems != 0 ||
      details->cbDetails < sizeof(MIXERCONTROLDETAILS_UNSIGNED) || details->paDetails == nullptr)
    return MMSYSERR_INVALPARAM;
  if (details->dwControlID != kVolumeControlId) return MIXERR_INVALCONTROL;
  return MMSYSERR_NOERROR;
}

}  // namespace

MMRESULT mixerGetLineInfoA(HMIXEROBJ hmxobj, MIXERLINE* pmxl, DWORD fdwInfo) {
  if (hmxobj != kMixer0) return MMSYSERR_BADDEVICEID;
  if (fdwInfo != (MIXER_GETLINEINFOF_COMPONENTTYPE | MIXER_OBJECTF_MIXER))
    return MMSYSERR_INVALFLAG;
  // The caller fills in cbStruct and dwComponentType beforehand. On every failure the structure
  // stays as it was, since the fields are written only after the device was found.
  if (pmxl == nullptr || pmxl->cbStruct < sizeof(MIXERLINE)) return MMSYSERR_INVALPARAM;
  if (pmxl->dwComponentType != MIXERLINE_COMPONENTTYPE_DST_SPEAKERS) return MIXERR_INVALLINE;
  TPlaybackVolumeElement element;
  const MMRESULT result = resultOf(FindPlaybackVolume(element));
  if (result != MMSYSERR_NOERROR) return result;
  pmxl->dwDestination = 0;
  pmxl->dwSource = 0;
  pmxl->dwLineID = kSpeakersLineId;
  pmxl->fdwLine = MIXERLINE_LINEF_ACTIVE;
  // This is the element's own channel count: a stereo element reports 2 here, yet its value is
  // still read and set with cChannels 1.
  pmxl->cChannels = DWORD(element.channels);
  pmxl->cConnections = 0;
  pmxl->cControls = 1;
  copyName(pmxl->szShortName, element.name);
  copyName(pmxl->szName, element.name);
  return MMSYSERR_NOERROR;
}

MMRESULT mixerGetLineControlsA(HMIXEROBJ hmxobj, MIXERLINECONTROLS* pmxlc, DWORD fdwControls) {
  if (hmxobj != kMixer0) return MMSYSERR_BADDEVICEID;
  if (fdwControls != (MIXER_GETLINECONTROLSF_ONEBYTYPE | MIXER_OBJECTF_MIXER))
    return MMSYSERR_INVALFLAG;
  // Exactly one control is asked for, and pamxctrl must point to room for it.
  if (pmxlc == nullptr || pmxlc->cbStruct < sizeof(MIXERLINECONTROLS) || pmxlc->cControls != 1 ||
      pmxlc->cbmxctrl < sizeof(MIXERCONTROL) || pmxlc->pamxctrl == nullptr)
    return MMSYSERR_INVALPARAM;
  if (pmxlc->dwLineID != kSpeakersLineId) return MIXERR_INVALLINE;
  if (pmxlc->dwControlType != MIXERCONTROL_CONTROLTYPE_VOLUME) return MIXERR_INVALCONTROL;
  TPlaybackVolumeElement element;
  const MMRESULT result = resultOf(FindPlaybackVolume(element));
  if (result != MMSYSERR_NOERROR) return result;
  MIXERCONTROL& control = *pmxlc->pamxctrl;
  control.cbStruct = sizeof(MIXERCONTROL);
  control.dwControlID = kVolumeControlId;
  control.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
  control.fdwControl = kUniformControl;
  control.cMultipleItems = 0;
  copyName(control.szShortName, "Volume");
  copyName(control.szName, element.name + " Volume");
  control.Bounds.dwMinimum = 0;
  control.Bounds.dwMaximum = kFullVolume;
  // The cap comes before the narrowing cast, which would otherwise drop the high bits of a larger
  // step count.
  control.Metrics.cSteps = DWORD(std::min<long>(element.steps, std::numeric_limits<DWORD>::max()));
  return MMSYSERR_NOERROR;
}

MMRESULT mixerGetControlDetailsA(HMIXEROBJ hmxobj, MIXERCONTROLDETAILS* pmxcd, DWORD fdwDetails) {
  MMRESULT result = checkDetails(hmxobj, pmxcd, fdwDetails);
  if (result != MMSYSERR_NOERROR) return result;
  // The value is read into a local first, so a failed read leaves the caller's buffer untouched.
  std::uint32_t volume = 0;
  result = resultOf(ReadPlaybackVolume(volume));
  if (result != MMSYSERR_NOERROR) return result;
  static_cast<MIXERCONTROLDETAILS_UNSIGNED*>(pmxcd->paDetails)->dwValue = volume;
  return MMSYSERR_NOERROR;
}

MMRESULT mixerSetControlDetails(HMIXEROBJ hmxobj, const MIXERCONTROLDETAILS* pmxcd,
                                DWORD fdwDetails) {
  const MMRESULT result = checkDetails(hmxobj, pmxcd, fdwDetails);
  if (result != MMSYSERR_NOERROR) return result;
  // checkDetails has made sure that paDetails is not null and that cbDetails covers this
  // structure. The value is handed on unchanged, so WritePlaybackVolume decides what becomes of
  // one above kFullVolume.
  const DWORD value = static_cast<const MIXERCONTROLDETAILS_UNSIGNED*>(pmxcd->paDetails)->dwValue;
  return resultOf(WritePlaybackVolume(value));
}
