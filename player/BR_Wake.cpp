/*
 * Passes the main window and false to the dialog base, then creates the widgets.
 */
#include "BR_Wake.h"

TfrmWake::TfrmWake(QWidget* mainWindow) : TDialogForm(mainWindow, false) { setupUi(this); }
