#include "ui/Application.h"

#include "base/TextCodec.h"
#include "ui/MessageBox.h"

// The message loop ends when the main window closes, never because the last visible window went
// (an error box closed while the main window sits in the tray).
TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setQuitOnLastWindowClosed(false);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowException(error);
  } catch (...) {
    ShowUnknownException();
  }
  return false;
}

void SetApplicationTitle(const std::string& title) {
  QGuiApplication::setApplicationDisplayName(AnsiToQString(title));
}

std::string ApplicationTitle() { return QStringToAnsi(QGuiApplication::applicationDisplayName()); }

void ShowException(const std::exception& error) { ShowErrorBox(error.what()); }

void ShowUnknownException() { ShowErrorBox("Unknown error"); }
