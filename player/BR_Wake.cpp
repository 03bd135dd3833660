/*
 * Builds the wake window and lets its one button either arm or disarm the alarm, leaving the timer
 * and the main window's clock to frmMain.
 */
#include "BR_Wake.h"

#include "BR_Const.h"
#include "BR_Forms.h"
#include "BR_Main.h"

TfrmWake::TfrmWake(QWidget* mainWindow) : TDialogForm(mainWindow, false) {
  setupUi(this);
  SetFormFont(*this);
  dtTime->SetFormat("HH:mm");
  imClock->setPixmap(FormPicture("clock", 16, 16));
  imClockCross->setPixmap(FormPicture("clock_cross", 16, 16));
  btWake->SetGlyph(imClock->pixmap());
  btCancel->SetGlyph(FormPicture("cancel", 16, 16));
  connect(btWake, &QAbstractButton::clicked, this, &TfrmWake::btWakeClick);
  connect(btCancel, &QAbstractButton::clicked, this, &TfrmWake::btCancelClick);
}

void TfrmWake::btWakeClick() {
  if (PlayerState.WakeArmed) {
    frmMain->DisarmWake();
  } else {
    // Stored before ArmWake, which formats the clock's tooltip from WakeTime.
    PlayerState.WakeTime = dtTime->DateTime();
    PlayerState.WakeOption = rbFile1->isChecked() ? 1 : 2;
    frmMain->ArmWake();
    // ArmWake leaves this glyph alone; DisarmWake restores the plain clock itself.
    btWake->SetGlyph(imClockCross->pixmap());
  }
  Close();
}

void TfrmWake::btCancelClick() { Close(); }
