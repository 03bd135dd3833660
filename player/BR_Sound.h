#pragma once

// The system master volume: the volume control of the speakers line of an audio mixer. The player
// always passes mixer 0.

#include "winapi/Mixer.h"

// Fills control with the volume control of the mixer's speakers line. Returns the result of the
// last mixer call made, 0 on success.
MMRESULT GetMasterVolumeControl(HMIXEROBJ mixer, MIXERCONTROL& control);

// The master volume (the control's one value for all channels); 0 when the mixer, its speakers
// line or the volume control is missing or the value cannot be read.
DWORD GetMasterVolume(HMIXEROBJ mixer);

// Sets the master volume on every channel. Raises Exception "SetMasterVolume failure, multimedia
// system error #%d" with the mixer's result code when the control is missing or the value is not
// set.
void SetMasterVolume(HMIXEROBJ mixer, WORD value);
