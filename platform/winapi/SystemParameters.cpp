#include "winapi/SystemParameters.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <memory>
#include <mutex>

namespace {

// X's own default bell volume, for a bell that was never heard in this process.
constexpr int kDefaultBellPercent = 50;

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

// The last bell volume above 0 seen here, restored when the bell is switched back on.
std::mutex bellLock;
int lastAudiblePercent = 0;

// A connection per call: the beep changes seldom, and a kept connection would outlive a
// restarted X server.
std::unique_ptr<Display, DisplayCloser> openDisplay() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') return nullptr;
  return std::unique_ptr<Display, DisplayCloser>(XOpenDisplay(name));
}

int bellPercent(Display* display) {
  XKeyboardState state;
  XGetKeyboardControl(display, &state);
  if (state.bell_percent > 0) lastAudiblePercent = state.bell_percent;
  return state.bell_percent;
}

void setBellPercent(Display* display, int percent) {
  XKeyboardControl control;
  control.bell_percent = percent;
  XChangeKeyboardControl(display, KBBellPercent, &control);
  XSync(display, False);
}

}  // namespace

BOOL SystemParametersInfoA(UINT uiAction, UINT uiParam, PVOID pvParam, UINT /*fWinIni*/) {
  if (uiAction != SPI_GETBEEP && uiAction != SPI_SETBEEP) return FALSE;
  if (uiAction == SPI_GETBEEP && pvParam == nullptr) return FALSE;
  const auto display = openDisplay();
  if (!display) return FALSE;
  std::lock_guard<std::mutex> guard(bellLock);
  const int percent = bellPercent(display.get());
  if (uiAction == SPI_GETBEEP) {
    *static_cast<BOOL*>(pvParam) = percent > 0 ? TRUE : FALSE;
  } else if (uiParam == 0) {
    setBellPercent(display.get(), 0);
  } else if (percent == 0) {
    setBellPercent(display.get(),
                   lastAudiblePercent > 0 ? lastAudiblePercent : kDefaultBellPercent);
  }
  return TRUE;
}
