#include "Application.h"

#include "MessageBox.h"
#include "TextCodec.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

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

void TApplication::SetTitle(const std::string& title) {
  setApplicationDisplayName(AnsiToQString(title));
}

std::string TApplication::Title() const { return QStringToAnsi(applicationDisplayName()); }

void ShowException(const std::exception& error) { ShowErrorBox(error.what()); }

void ShowUnknownException() { ShowErrorBox("Unknown error"); }
