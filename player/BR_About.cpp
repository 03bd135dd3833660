/*
 * Builds the about box: the labels made by setupUi get their text fonts first, then the two link
 * labels get their own look and their targets. The sizes are fitted last, because the size a label
 * needs depends on its font.
 */
#include "BR_About.h"

#include <QLabel>

namespace {
const char kMailAddress[] = "ada.quill@quillmoor.example";
const char kWebsite[] = "https://quillmoor.example/brindle";
}  // namespace

TfrmAbout::TfrmAbout(QWidget* mainWindow) : TDialogForm(mainWindow, false) {
  setupUi(this);
  setFixedSize(286, 245);

  QFont text("Liberation Serif");
  text.setPixelSize(13);
  QFont bold = text;
  bold.setBold(true);
  QFont link = text;
  link.setUnderline(true);
  for (QLabel* label : findChildren<QLabel*>()) {
    label->setFont(label == lbName || label == lbCopyright ? bold : text);
  }
  for (TPJHotLabel* label : {lbEMail, lbWeb}) {
    label->setFont(link);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));  // navy
    label->setPalette(palette);
  }
  lbEMail->SetURL(std::string("mailto:") + kMailAddress);
  lbWeb->SetURL(kWebsite);
  for (QLabel* label : findChildren<QLabel*>()) label->adjustSize();
}
