#include "ui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

#include "base/TextCodec.h"

namespace {
MessageBoxHook& hook() {
  static MessageBoxHook instance;
  return instance;
}

QString caption() {
  const QString title = QGuiApplication::applicationDisplayName();
  return title.isEmpty() ? QCoreApplication::applicationName() : title;
}
}  // namespace

void SetMessageBoxHook(MessageBoxHook newHook) { hook() = std::move(newHook); }

void ShowErrorBox(const std::string& message) {
  if (hook()) {
    hook()(TMessageBoxKind::Error, message);
    return;
  }
  QMessageBox::critical(QApplication::activeWindow(), caption(), AnsiToQString(message));
}

int ConfirmYesNo(const std::string& message) {
  if (hook()) return hook()(TMessageBoxKind::Confirmation, message) == mrYes ? mrYes : mrNo;
  const auto answer =
      QMessageBox::question(QApplication::activeWindow(), caption(), AnsiToQString(message),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
  return answer == QMessageBox::Yes ? mrYes : mrNo;
}
