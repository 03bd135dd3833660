#pragma once

// System-wide user settings. The one this system keeps is the beep: the X11 bell of the display
// named by DISPLAY. Elsewhere (Wayland without X11, no display) there is no system beep to set.

#include "winapi/WinTypes.h"

// SPI_GETBEEP: *(BOOL*)pvParam becomes TRUE when the bell sounds (bell volume above 0), else FALSE.
// SPI_SETBEEP: uiParam nonzero switches the bell on, at the volume it had before it was switched
// off in this process (50, X's default, when unknown); zero switches it off. pvParam and
// fWinIni are not used: the change is system-wide at once and not kept past the session.
// Returns FALSE, changing nothing, when DISPLAY names no reachable X11 display, for other actions
// and for SPI_GETBEEP with a null pvParam.
BOOL SystemParametersInfoA(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni);
