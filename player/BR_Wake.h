#pragma once

// The wake window: sets the alarm time and what it plays, and arms or disarms the alarm. Its two
// hidden pictures are the glyph stores of btWake: the plain clock while the alarm is disarmed, the
// crossed clock while it is armed.

#include "ui/DialogForm.h"
#include "ui_frmWake.h"

class TfrmWake : public TDialogForm, public Ui::frmWake {
  Q_OBJECT

 public:
  explicit TfrmWake(QWidget* mainWindow);

  // Armed: disarms, reading nothing from the window. Disarmed: arms with the picker's time and the
  // chosen option (1 for rbFile1, else 2). Then closes the window.
  void btWakeClick();
  void btCancelClick();
};
