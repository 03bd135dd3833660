/*
 * Passes the main window and true to the shared dialog base, then creates the widgets.
 */
#include "BR_Search.h"

TfrmSearch::TfrmSearch(QWidget* mainWindow) : TDialogForm(mainWindow, true) { setupUi(this); }
