#include "BR_Shortcuts.h"

#include <QLabel>

// The layout marks the keys bold; every label is set in the window's serif face.
TfrmShortcuts::TfrmShortcuts(QWidget* mainWindow) : TDialogForm(mainWindow, false) {
  setupUi(this);
  for (QLabel* label : findChildren<QLabel*>()) {
    QFont font = label->font();
    font.setFamily("Liberation Serif");
    font.setPixelSize(13);
    label->setFont(font);
    label->adjustSize();
  }
}
