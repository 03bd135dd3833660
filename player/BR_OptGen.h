#pragma once

// The options window: eight settings of the running player, applied at once by Save and dropped by
// Cancel, and the registration of the shell menu library through "regsvr32".

#include "ui/DialogForm.h"
#include "ui_frmOptGen.h"

class TfrmOptGen : public TDialogForm, public Ui::frmOptGen {
  Q_OBJECT

 public:
  explicit TfrmOptGen(QWidget* mainWindow);

  // Applies the controls to the main window and the state record, then enables the main window and
  // hides this one (without a close request). Nothing is written to the settings file here.
  void btSaveClick();
  // Closes the window through FormClose; nothing is applied.
  void btCancelClick();
  // Writes the program's full path as the default value of HKEY_LOCAL_MACHINE
  // "\SOFTWARE\Quillmoor\Brindle", then starts "regsvr32" with the quoted library path. A value
  // that cannot be written raises ERegistryException and nothing is started.
  void Button1Click();
  // Starts "regsvr32" with "/U " and the quoted library path; the registry value stays.
  void Button2Click();
};
