#pragma once

// The application object. Every event handler runs inside notify(); an exception that escapes one
// is shown in the default error box and the program goes on, as the framework does. The program's
// icon is every window's default icon from its construction on.

#include <QApplication>
#include <exception>
#include <string>

class TApplication : public QApplication {
  Q_OBJECT

 public:
  TApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

// The application title: the program's own value, the caption of message boxes. Windows keep
// their own titles: the window system shows each one's caption exactly, with nothing appended.
void SetApplicationTitle(const std::string& title);
std::string ApplicationTitle();

// The window a message box or file dialog belongs to, and is kept above: the active window, else
// the shown secondary window, else the shown main window; null when none is shown (the program
// sits in the tray).
QWidget* DialogOwner();

// Shows an exception's message in the default error box; the handler of last resort for callers
// that must catch and go on (the start-up and close sequences).
void ShowException(const std::exception& error);
// The same for an exception of unknown type.
void ShowUnknownException();
