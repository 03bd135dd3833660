#pragma once

// The shortcuts window: the list of Ctrl shortcuts.

#include "ui/DialogForm.h"
#include "ui_frmShortcuts.h"

class TfrmShortcuts : public TDialogForm, public Ui::frmShortcuts {
  Q_OBJECT

 public:
  explicit TfrmShortcuts(QWidget* mainWindow);
};
