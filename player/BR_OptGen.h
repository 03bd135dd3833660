#pragma once

// The options window.

#include "ui/DialogForm.h"
#include "ui_frmOptGen.h"

class TfrmOptGen : public TDialogForm, public Ui::frmOptGen {
  Q_OBJECT

 public:
  explicit TfrmOptGen(QWidget* mainWindow);
};
