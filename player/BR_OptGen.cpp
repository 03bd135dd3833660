/*
 * Fills the dialog with its widgets through setupUi, once TDialogForm is constructed.
 */
#include "BR_OptGen.h"

TfrmOptGen::TfrmOptGen(QWidget* mainWindow) : TDialogForm(mainWindow, false) { setupUi(this); }
