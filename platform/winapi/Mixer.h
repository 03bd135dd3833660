#pragma once

// The audio mixer calls the player makes for the master volume, over ALSA's simple mixer.
//
// Mixer 0 is ALSA's "default" control device; it has one line, the speakers destination, whose one
// control is the volume. That volume is the device's "Master" playback volume or, on a device
// without one, its first element with a playback volume (a USB DAC's "PCM", a laptop's
// "Speaker"). Values are 0..65535, scaled linearly to the element's own range (see
// PlaybackVolume.h). One handle to the device is kept from the first call and opened again after
// a call fails, so a changed device or a restarted sound server is found at the next call. No call
// waits on the sound server for more than about a second: one that gets no answer fails with
// MMSYSERR_BADDEVICEID, as for a device that cannot be opened.
//
// Mixers are named by identifier (MIXER_OBJECTF_MIXER); only mixer 0 exists. The calls return 0
// on success, MMSYSERR_BADDEVICEID when the mixer is not 0 or its control device cannot be opened
// or reached, MIXERR_INVALLINE when the device has no playback volume (or the line asked for is not
// the speakers line), MIXERR_INVALCONTROL when the control asked for is not the volume,
// MMSYSERR_ERROR when ALSA refuses to read or set the value, and MMSYSERR_INVALFLAG or
// MMSYSERR_INVALPARAM for flags or records these calls do not take. A call that fails fills
// nothing.

#include <cstdint>

#include "winapi/WinTypes.h"

using MMRESULT = UINT;
// A mixer identifier (the only kind of mixer object taken here).
using HMIXEROBJ = std::uintptr_t;

constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_ERROR = 1;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT MIXERR_INVALLINE = 1024;
constexpr MMRESULT MIXERR_INVALCONTROL = 1025;

constexpr DWORD MIXER_OBJECTF_MIXER = 0;
constexpr DWORD MIXER_GETLINEINFOF_COMPONENTTYPE = 3;
constexpr DWORD MIXER_GETLINECONTROLSF_ONEBYTYPE = 2;
constexpr DWORD MIXER_GETCONTROLDETAILSF_VALUE = 0;
constexpr DWORD MIXER_SETCONTROLDETAILSF_VALUE = 0;

constexpr DWORD MIXERLINE_COMPONENTTYPE_DST_SPEAKERS = 4;
constexpr DWORD MIXERLINE_LINEF_ACTIVE = 1;
constexpr DWORD MIXERCONTROL_CONTROLTYPE_VOLUME = 0x50030001;

constexpr int MIXER_SHORT_NAME_CHARS = 16;
constexpr int MIXER_LONG_NAME_CHARS = 64;

// A line of a mixer. The caller sets cbStruct and, for MIXER_GETLINEINFOF_COMPONENTTYPE,
// dwComponentType; the call fills the rest. Names are zero-terminated and cut to fit.
struct MIXERLINE {
  DWORD cbStruct;
  DWORD dwDestination;
  DWORD dwSource;
  DWORD dwLineID;
  DWORD fdwLine;
  DWORD dwComponentType;
  DWORD cChannels;
  DWORD cConnections;
  DWORD cControls;
  char szShortName[MIXER_SHORT_NAME_CHARS];
  char szName[MIXER_LONG_NAME_CHARS];
};

// A control of a line, filled by mixerGetLineControlsA. Bounds are the values the control takes;
// cSteps is the number of steps of the element behind it.
struct MIXERCONTROL {
  DWORD cbStruct;
  DWORD dwControlID;
  DWORD dwControlType;
  DWORD fdwControl;
  DWORD cMultipleItems;
  char szShortName[MIXER_SHORT_NAME_CHARS];
  char szName[MIXER_LONG_NAME_CHARS];
  struct {
    DWORD dwMinimum;
    DWORD dwMaximum;
  } Bounds;
  struct {
    DWORD cSteps;
  } Metrics;
};

// Which controls of which line to get: the caller sets every member; pamxctrl points at cControls
// records of cbmxctrl bytes each, which the call fills.
struct MIXERLINECONTROLS {
  DWORD cbStruct;
  DWORD dwLineID;
  DWORD dwControlType;
  DWORD cControls;
  DWORD cbmxctrl;
  MIXERCONTROL* pamxctrl;
};

// One value of a control, as paDetails of MIXERCONTROLDETAILS holds it.
struct MIXERCONTROLDETAILS_UNSIGNED {
  DWORD dwValue;
};

// The value of a control: the caller sets every member. cChannels is 1 (one value for all
// channels: reading gives the highest channel, setting sets every channel); cMultipleItems is 0;
// paDetails points at one MIXERCONTROLDETAILS_UNSIGNED of cbDetails bytes.
struct MIXERCONTROLDETAILS {
  DWORD cbStruct;
  DWORD dwControlID;
  DWORD cChannels;
  DWORD cMultipleItems;
  DWORD cbDetails;
  void* paDetails;
};

// Fills *pmxl with the line of dwComponentType; only MIXER_GETLINEINFOF_COMPONENTTYPE with
// MIXERLINE_COMPONENTTYPE_DST_SPEAKERS finds one (any other component type: MIXERR_INVALLINE).
MMRESULT mixerGetLineInfoA(HMIXEROBJ hmxobj, MIXERLINE* pmxl, DWORD fdwInfo);

// Fills the control of the line dwLineID whose type is dwControlType; only
// MIXER_GETLINECONTROLSF_ONEBYTYPE with cControls 1 is taken.
MMRESULT mixerGetLineControlsA(HMIXEROBJ hmxobj, MIXERLINECONTROLS* pmxlc, DWORD fdwControls);

// Reads the control's value into paDetails (MIXER_GETCONTROLDETAILSF_VALUE).
MMRESULT mixerGetControlDetailsA(HMIXEROBJ hmxobj, MIXERCONTROLDETAILS* pmxcd, DWORD fdwDetails);

// Sets the control to the value in paDetails (MIXER_SETCONTROLDETAILSF_VALUE); a value above
// the control's maximum is held at the maximum.
MMRESULT mixerSetControlDetails(HMIXEROBJ hmxobj, const MIXERCONTROLDETAILS* pmxcd,
                                DWORD fdwDetails);
