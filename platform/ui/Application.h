#pragma once

// The application object. Every event handler runs inside notify(); an exception that escapes one
// is shown in the default error box and the program goes on, as the framework does.

#include <QApplication>
#include <exception>
#include <string>

class TApplication : public QApplication {
  Q_OBJECT

 public:
  TApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

// The application title: the text of the taskbar button and the caption of message boxes.
void SetApplicationTitle(const std::string& title);
std::string ApplicationTitle();

// Shows an exception's message in the default error box; the handler of last resort for callers
// that must catch and go on (the start-up and close sequences).
void ShowException(const std::exception& error);
// The same for an exception of unknown type.
void ShowUnknownException();
