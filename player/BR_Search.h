#pragma once

// The search window.

#include "ui/DialogForm.h"
#include "ui_frmSearch.h"

class TfrmSearch : public TDialogForm, public Ui::frmSearch {
  Q_OBJECT

 public:
  explicit TfrmSearch(QWidget* mainWindow);
};
