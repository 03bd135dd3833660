#pragma once

// The shortcuts window: the list of the main window's Ctrl shortcuts. Its texts never change; its
// close handler is the dialog pattern's (TDialogForm::FormClose).

#include "ui/DialogForm.h"
#include "ui_frmShortcuts.h"

class TfrmShortcuts : public TDialogForm, public Ui::frmShortcuts {
  Q_OBJECT

 public:
  explicit TfrmShortcuts(QWidget* mainWindow);
};
