#include "winapi/SystemParameters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "PrivateDisplay.h"

// Xlib's macros (None, Bool) clash with GoogleTest's names: include it last.
#include <X11/Xlib.h>

namespace {

int bellPercent() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return -1;
  XKeyboardState state;
  XGetKeyboardControl(display, &state);
  XCloseDisplay(display);
  return state.bell_percent;
}

void setBellPercent(int percent) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  XKeyboardControl control;
  control.bell_percent = percent;
  XChangeKeyboardControl(display, KBBellPercent, &control);
  XCloseDisplay(display);
}

BOOL beepOn() {
  BOOL on = -1;
  EXPECT_TRUE(SystemParametersInfoA(SPI_GETBEEP, 0, &on, 0));
  return on;
}

}  // namespace

// Switching the beep off silences the X11 bell; switching it on gives back its earlier volume.
TEST(SystemParameters, BeepIsTheX11Bell) {
  PrivateDisplay display;
  if (!display.available()) GTEST_SKIP() << "no Xvfb";
  setBellPercent(70);
  EXPECT_TRUE(beepOn());
  EXPECT_TRUE(SystemParametersInfoA(SPI_SETBEEP, 0, nullptr, SPIF_SENDCHANGE));
  EXPECT_EQ(bellPercent(), 0);
  EXPECT_FALSE(beepOn());
  EXPECT_TRUE(SystemParametersInfoA(SPI_SETBEEP, 0, nullptr, SPIF_SENDCHANGE));
  EXPECT_TRUE(SystemParametersInfoA(SPI_SETBEEP, 1, nullptr, SPIF_SENDCHANGE));
  EXPECT_EQ(bellPercent(), 70);
  EXPECT_TRUE(beepOn());
  // Switching on a bell that sounds already keeps its volume.
  setBellPercent(30);
  EXPECT_TRUE(SystemParametersInfoA(SPI_SETBEEP, 1, nullptr, SPIF_SENDCHANGE));
  EXPECT_EQ(bellPercent(), 30);
}

// Without an X11 display, and for other settings, nothing is read or set.
TEST(SystemParameters, NothingWithoutX11) {
  const char* previous = std::getenv("DISPLAY");
  const std::string kept = previous ? previous : "";
  unsetenv("DISPLAY");
  BOOL on = -1;
  EXPECT_FALSE(SystemParametersInfoA(SPI_GETBEEP, 0, &on, 0));
  EXPECT_EQ(on, -1);
  EXPECT_FALSE(SystemParametersInfoA(SPI_SETBEEP, 1, nullptr, SPIF_SENDCHANGE));
  setenv("DISPLAY", ":9999", 1);  // names no running server
  EXPECT_FALSE(SystemParametersInfoA(SPI_GETBEEP, 0, &on, 0));
  if (previous)
    setenv("DISPLAY", kept.c_str(), 1);
  else
    unsetenv("DISPLAY");

  PrivateDisplay display;
  if (!display.available()) return;
  EXPECT_FALSE(SystemParametersInfoA(SPI_GETBEEP, 0, nullptr, 0));
  EXPECT_FALSE(SystemParametersInfoA(0x0071, 0, &on, 0));  // another setting
}
