/*
 * Shows the error and Yes/No boxes as modal Qt boxes, or passes kind and text to a hook kept in
 * one static that both functions consult first; while it is empty the real boxes appear.
 */
#include "ui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

#include "base/TextCodec.h"
#include "ui/Application.h"

namespace {
MessageBoxHook& hook() {
  static MessageBoxHook instance;
  return instance;
}

QString caption() {
  const std::string title = ApplicationTitle();
  return title.empty() ? QCoreApplication::applicationName() : AnsiToQString(title);
}
}  // namespace

void SetMessageBoxHook(MessageBoxHook newHook) { hook() = std::move(newHook); }

void ShowErrorBox(const std::string& message) {
  // A box laid out around megabytes of text would hold the window for minutes.
  const std::string shown = ShortenedText(message, kErrorBoxCharacters);
  if (hook()) {
    hook()(TMessageBoxKind::Error, shown);
    return;
  }
  QMessageBox::critical(DialogOwner(), caption(), AnsiToQString(shown));
}

int ConfirmYesNo(const std::string& message) {
  // Only mrYes from the hook counts as consent: mrOk (1) or mrNone (0) comes back as mrNo.
  if (hook()) return hook()(TMessageBoxKind::Confirmation, message) == mrYes ? mrYes : mrNo;
  const auto answer = QMessageBox::question(DialogOwner(), caption(), AnsiToQString(message),
                                            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
  return answer == QMessageBox::Yes ? mrYes : mrNo;
}
