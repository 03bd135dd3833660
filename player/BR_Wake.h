#pragma once

// The wake window: the alarm time and what it plays.

#include "ui/DialogForm.h"
#include "ui_frmWake.h"

class TfrmWake : public TDialogForm, public Ui::frmWake {
  Q_OBJECT

 public:
  explicit TfrmWake(QWidget* mainWindow);
};
