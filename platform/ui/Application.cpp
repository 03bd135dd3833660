#include "ui/Application.h"

#include <QFile>
#include <QIcon>

#include "ui/DialogForm.h"
#include "ui/FirstUseIconStyle.h"
#include "ui/MessageBox.h"

namespace {
// Held here, not as Qt's application display name: Qt appends that name to every window title
// that differs from it.
std::string& applicationTitle() {
  static std::string title;
  return title;
}
}  // namespace

// The message loop ends when the main window closes, never because the last visible window went
// (an error box closed while the main window sits in the tray).
TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setQuitOnLastWindowClosed(false);
  setStyle(new TFirstUseIconStyle);
  // The program's picture, in the programs that link the player's forms.
  const QString icon = ":/pictures/tray_icon.svg";
  if (QFile::exists(icon)) setWindowIcon(QIcon(icon));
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

void SetApplicationTitle(const std::string& title) { applicationTitle() = title; }

std::string ApplicationTitle() { return applicationTitle(); }

QWidget* DialogOwner() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  QWidget* mainWindow = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    if (qobject_cast<TDialogForm*>(window)) return window;
    if (window->windowType() == Qt::Window && !mainWindow) mainWindow = window;
  }
  return mainWindow;
}

void ShowException(const std::exception& error) { ShowErrorBox(error.what()); }

void ShowUnknownException() { ShowErrorBox("Unknown error"); }
