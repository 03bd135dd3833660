#include "ui/DialogForm.h"

#include <QCloseEvent>
#include <QWindow>

// A dialog window: only for those does Qt tell the window system which window they belong to.
TDialogForm::TDialogForm(QWidget* mainWindow, bool sizeable)
    : QWidget(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::CustomizeWindowHint),
      mainWindow_(mainWindow),
      sizeable_(sizeable) {}

void TDialogForm::ShowModeless() {
  if (!sizeable_) setFixedSize(size());
  if (mainWindow_) {
    QRect frame = geometry();
    frame.moveCenter(mainWindow_->geometry().center());
    move(frame.topLeft());
    // Without a widget parent the window handle names the window it belongs to.
    if (!windowHandle()) create();
    windowHandle()->setTransientParent(mainWindow_->window()->windowHandle());
  }
  show();
  raise();
  activateWindow();
  if (mainWindow_) mainWindow_->setEnabled(false);
}

void TDialogForm::FormClose() {
  if (mainWindow_) mainWindow_->setEnabled(true);
  hide();
}

void TDialogForm::closeEvent(QCloseEvent* event) {
  FormClose();
  // Accepted, so that closing every window at the end of the session goes on to the main window.
  // The form is not deleted on close: it is only hidden and keeps its controls.
  event->accept();
}
