#pragma once

// The system beep as the player found it. The search boxes switch it off while typing; the close
// sequence gives back the state found at start instead of always switching it on.

// Reads the system beep state (SPI_GETBEEP) and keeps it; "on" when it cannot be read.
void RememberSystemBeep();

// Sets the system beep to the kept state (SPI_SETBEEP, SPIF_SENDCHANGE); "on" when nothing was
// kept. Does nothing where there is no system beep.
void RestoreSystemBeep();

// Switches the system beep off for every program (SPI_SETBEEP 0, SPIF_SENDCHANGE); it stays off
// until RestoreSystemBeep. Does nothing where there is no system beep.
void SwitchSystemBeepOff();
