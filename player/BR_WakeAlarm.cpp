// The wake alarm in the main window: opening the wake window, arming and disarming, and the check
// every 20 seconds that plays and brings the window up in the alarm's minute.

#include <QAction>

#include "BR_Const.h"
#include "BR_Forms.h"
#include "BR_Main.h"
#include "BR_Wake.h"
#include "base/TextCodec.h"

namespace {
constexpr char kAlarmFormat[] = "HH:mm";
}  // namespace

void TfrmMain::setUpWake() {
  timerWake->OnTimer = [this] { timerWakeTimer(); };
  connect(Wake1, &QAction::triggered, this, &TfrmMain::Wake1Click);
}

void TfrmMain::Wake1Click() {
  frmWake->dtTime->SetDateTime(PlayerState.WakeTime);
  (PlayerState.WakeOption == 1 ? frmWake->rbFile1 : frmWake->rbFile2)->setChecked(true);
  frmWake->ShowModeless();
}

void TfrmMain::ArmWake() {
  PlayerState.WakeArmed = true;
  timerWake->SetEnabled(true);
  imClock->setVisible(true);
  imClock->setToolTip(AnsiToQString(FormatDateTime(kAlarmFormat, PlayerState.WakeTime)));
}

void TfrmMain::DisarmWake() {
  PlayerState.WakeArmed = false;
  timerWake->SetEnabled(false);
  imClock->setVisible(false);
  frmWake->btWake->SetGlyph(frmWake->imClock->pixmap());
}

// Only hours and minutes count, on whatever day: the first tick in the alarm's minute fires it.
// An error of the play step leaves the alarm armed, so the next tick tries again.
void TfrmMain::timerWakeTimer() {
  if (FormatDateTime(kAlarmFormat, Now()) != FormatDateTime(kAlarmFormat, PlayerState.WakeTime))
    return;
  if (PlayerState.WakeOption == 1) {
    PlayIndex(0);
  } else {
    PlayPause();
  }
  TrayIcon->Restore();
  DisarmWake();
}
