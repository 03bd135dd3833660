#pragma once

// An X server of the test's own (Xvfb on a free display number), so that tests which change
// server-wide state such as the bell do not meet each other. DISPLAY points at it while it lives.

#include <sys/types.h>

#include <string>

#include "winapi/WinTypes.h"

class PrivateDisplay {
 public:
  PrivateDisplay();
  ~PrivateDisplay();
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  // False when Xvfb could not be started (not installed); DISPLAY is then unchanged.
  bool available() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
  std::string previousDisplay_;
  bool hadDisplay_ = false;
};

// The system beep as SPI_GETBEEP reads it on the display DISPLAY names: TRUE, FALSE, or -1 when
// it cannot be read.
BOOL SystemBeepOn();
