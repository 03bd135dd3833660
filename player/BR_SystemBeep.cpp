/*
 * Keeps the starting beep state in one variable; RememberSystemBeep must run before
 * SwitchSystemBeepOff, or "off" is what gets restored.
 */
#include "BR_SystemBeep.h"

#include "winapi/SystemParameters.h"

namespace {
BOOL beepAtStart = TRUE;
}

void RememberSystemBeep() {
  BOOL on = TRUE;
  beepAtStart = SystemParametersInfoA(SPI_GETBEEP, 0, &on, 0) ? on : TRUE;
}

void RestoreSystemBeep() {
  SystemParametersInfoA(SPI_SETBEEP, beepAtStart ? 1 : 0, nullptr, SPIF_SENDCHANGE);
}

void SwitchSystemBeepOff() { SystemParametersInfoA(SPI_SETBEEP, 0, nullptr, SPIF_SENDCHANGE); }
