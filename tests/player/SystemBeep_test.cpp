#include <gtest/gtest.h>

#include "BR_Forms.h"
#include "BR_Main.h"
#include "BR_SystemBeep.h"
#include "PlayerFixture.h"
#include "PrivateDisplay.h"
#include "winapi/SystemParameters.h"

// The close gives back the beep state found at start, whatever the search boxes did meanwhile.
TEST(SystemBeep, RestoresTheStateFoundAtStart) {
  PrivateDisplay display;
  if (!display.available()) GTEST_SKIP() << "no Xvfb";
  for (const BOOL atStart : {FALSE, TRUE}) {
    for (const BOOL duringRun : {FALSE, TRUE}) {
      SystemParametersInfoA(SPI_SETBEEP, atStart, nullptr, SPIF_SENDCHANGE);
      RememberSystemBeep();
      SystemParametersInfoA(SPI_SETBEEP, duringRun, nullptr, SPIF_SENDCHANGE);
      RestoreSystemBeep();
      EXPECT_EQ(SystemBeepOn(), atStart) << atStart << duringRun;
    }
  }
}

namespace {
using CloseBeepTest = PlayerFixture;
}  // namespace

// Closing the main window gives the beep back as it was found at start.
TEST_F(CloseBeepTest, CloseRestoresTheBeepFoundAtStart) {
  PrivateDisplay display;
  if (!display.available()) GTEST_SKIP() << "no Xvfb";
  for (const BOOL atStart : {FALSE, TRUE}) {
    SystemParametersInfoA(SPI_SETBEEP, atStart, nullptr, SPIF_SENDCHANGE);
    RememberSystemBeep();
    startPlayer();
    SystemParametersInfoA(SPI_SETBEEP, !atStart, nullptr, SPIF_SENDCHANGE);
    ASSERT_TRUE(frmMain->close());
    EXPECT_EQ(SystemBeepOn(), atStart);
    DestroyForms();
  }
}
