/*
 * Passes the main window and false to the dialog base, then creates the widgets.
 */
#include "BR_Shortcuts.h"

TfrmShortcuts::TfrmShortcuts(QWidget* mainWindow) : TDialogForm(mainWindow, false) {
  setupUi(this);
}
