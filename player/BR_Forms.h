#pragma once

// The six windows of a first instance. Each is one global instance, created once at start in this
// order and kept until the program ends.

class TfrmMain;

extern TfrmMain* frmMain;

// Creates the windows hidden, the main window first (its creation runs the start-up sequence).
void CreateForms();
// Shows the main window, as the framework does when its message loop starts.
void ShowMainForm();
// Destroys the windows after the message loop has ended.
void DestroyForms();
