#include "BR_Forms.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <memory>
#include <utility>

#include "BR_About.h"
#include "BR_Main.h"
#include "BR_OptGen.h"
#include "BR_Search.h"
#include "BR_Shortcuts.h"
#include "BR_Wake.h"

TfrmMain* frmMain = nullptr;
TFirstUseForm<TfrmOptGen> frmOptGen;
TFirstUseForm<TfrmAbout> frmAbout;
TFirstUseForm<TfrmWake> frmWake;
TFirstUseForm<TfrmSearch> frmSearch;
TFirstUseForm<TfrmShortcuts> frmShortcuts;

template <typename Form>
TFirstUseForm<Form>::~TFirstUseForm() = default;

template <typename Form>
Form* TFirstUseForm<Form>::get() {
  if (!form_ && mainWindow_) form_ = std::make_unique<Form>(mainWindow_);
  return form_.get();
}

template <typename Form>
void TFirstUseForm<Form>::reset() {
  mainWindow_ = nullptr;
  form_.reset();
}

template class TFirstUseForm<TfrmOptGen>;
template class TFirstUseForm<TfrmAbout>;
template class TFirstUseForm<TfrmWake>;
template class TFirstUseForm<TfrmSearch>;
template class TFirstUseForm<TfrmShortcuts>;

namespace {

std::unique_ptr<TfrmMain>& mainForm() {
  static std::unique_ptr<TfrmMain> instance;
  return instance;
}

}  // namespace

void CreateForms() {
  mainForm() = std::make_unique<TfrmMain>();
  frmMain = mainForm().get();
  frmOptGen.set(frmMain);
  frmAbout.set(frmMain);
  frmWake.set(frmMain);
  frmSearch.set(frmMain);
  frmShortcuts.set(frmMain);
}

void ShowMainForm() { frmMain->show(); }

void DestroyForms() {
  frmShortcuts.reset();
  frmSearch.reset();
  frmWake.reset();
  frmAbout.reset();
  frmOptGen.reset();
  frmMain = nullptr;
  mainForm().reset();
}

QIcon FormIcon(const char* name) { return QIcon(QString(":/pictures/%1.svg").arg(name)); }

QPixmap FormPicture(const char* name, int width, int height) {
  return FormIcon(name).pixmap(width, height);
}

void SetMenuPicturesAtFirstShow(QMenu& menu, std::vector<TMenuPicture> pictures) {
  QObject::connect(
      &menu, &QMenu::aboutToShow, &menu,
      [pictures = std::move(pictures)] {
        for (const TMenuPicture& picture : pictures)
          picture.action->setIcon(FormIcon(picture.name));
      },
      Qt::SingleShotConnection);
}

void SetFormFont(QWidget& form) {
  QFont font("Liberation Sans");
  font.setPixelSize(11);
  form.setFont(font);
}

void SetFlatEdit(QWidget& edit) {
  edit.setStyleSheet("QLineEdit { border: 1px solid palette(mid); }");
}
