#pragma once

// The about box: product, version, author, links and thanks.

#include "ui/DialogForm.h"
#include "ui_frmAbout.h"

class TfrmAbout : public TDialogForm, public Ui::frmAbout {
  Q_OBJECT

 public:
  explicit TfrmAbout(QWidget* mainWindow);
};
