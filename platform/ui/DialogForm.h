#pragma once

// A secondary window of the dialog pattern: shown modeless above a disabled main window; every way
// of closing it runs FormClose, which enables the main window again and hides this one. It is never
// destroyed while the program runs, so it keeps its controls' contents between showings.
//
// The window is a separate top-level window (not a Qt child of the main window), so disabling the
// main window does not disable it; the window system keeps it above the main window as a window
// transient for it, without a task-bar button of its own.

#include <QWidget>

class TDialogForm : public QWidget {
  Q_OBJECT

 public:
  // mainWindow: the window disabled while this one is shown (not owned). sizeable: false gives a
  // fixed-size window.
  TDialogForm(QWidget* mainWindow, bool sizeable);

  // Shows the window without waiting, centred on the main window, then disables the main window.
  void ShowModeless();

  // The close handler: enables the main window, then hides this window. Buttons that close the
  // window call Close() (like the close box) or FormClose() directly.
  virtual void FormClose();
  void Close() { close(); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* mainWindow_;
  bool sizeable_;
};
