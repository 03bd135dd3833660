#pragma once

// The six windows of a first instance. Each is one global instance, created once at start in this
// order and kept until the program ends; the globals are null before CreateForms and after
// DestroyForms.

#include <QPixmap>
#include <QWidget>

class TfrmMain;
class TfrmOptGen;
class TfrmAbout;
class TfrmWake;
class TfrmSearch;
class TfrmShortcuts;

extern TfrmMain* frmMain;
extern TfrmOptGen* frmOptGen;
extern TfrmAbout* frmAbout;
extern TfrmWake* frmWake;
extern TfrmSearch* frmSearch;
extern TfrmShortcuts* frmShortcuts;

// Creates the windows hidden, the main window first: its creation runs the start-up sequence before
// any other window exists.
void CreateForms();
// Shows the main window, as the framework does when its message loop starts.
void ShowMainForm();
// Destroys the windows after the message loop has ended, the main window last.
void DestroyForms();

// The picture name.svg of the forms' pictures at that size.
QPixmap FormPicture(const char* name, int width, int height);
// The windows' font: MS Sans Serif at 11 pixels, as its metric twin Liberation Sans.
void SetFormFont(QWidget& form);
// The flat search boxes of the main and search windows: a plain one-pixel frame.
void SetFlatEdit(QWidget& edit);
