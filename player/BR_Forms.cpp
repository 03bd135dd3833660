#include "BR_Forms.h"

#include <QIcon>
#include <memory>

#include "BR_About.h"
#include "BR_Main.h"
#include "BR_OptGen.h"
#include "BR_Search.h"
#include "BR_Shortcuts.h"
#include "BR_Wake.h"

TfrmMain* frmMain = nullptr;
TfrmOptGen* frmOptGen = nullptr;
TfrmAbout* frmAbout = nullptr;
TfrmWake* frmWake = nullptr;
TfrmSearch* frmSearch = nullptr;
TfrmShortcuts* frmShortcuts = nullptr;

namespace {

struct Forms {
  std::unique_ptr<TfrmMain> main;
  std::unique_ptr<TfrmOptGen> optGen;
  std::unique_ptr<TfrmAbout> about;
  std::unique_ptr<TfrmWake> wake;
  std::unique_ptr<TfrmSearch> search;
  std::unique_ptr<TfrmShortcuts> shortcuts;
};

Forms& forms() {
  static Forms instance;
  return instance;
}

template <typename Form, typename... Args>
Form* create(std::unique_ptr<Form>& owner, Form*& global, Args... args) {
  owner = std::make_unique<Form>(args...);
  global = owner.get();
  return global;
}

template <typename Form>
void destroy(std::unique_ptr<Form>& owner, Form*& global) {
  global = nullptr;
  owner.reset();
}

}  // namespace

void CreateForms() {
  Forms& f = forms();
  QWidget* main = create(f.main, frmMain);
  create(f.optGen, frmOptGen, main);
  create(f.about, frmAbout, main);
  create(f.wake, frmWake, main);
  create(f.search, frmSearch, main);
  create(f.shortcuts, frmShortcuts, main);
}

void ShowMainForm() { frmMain->show(); }

void DestroyForms() {
  Forms& f = forms();
  destroy(f.shortcuts, frmShortcuts);
  destroy(f.search, frmSearch);
  destroy(f.wake, frmWake);
  destroy(f.about, frmAbout);
  destroy(f.optGen, frmOptGen);
  destroy(f.main, frmMain);
}

QPixmap FormPicture(const char* name, int width, int height) {
  return QIcon(QString(":/pictures/%1.svg").arg(name)).pixmap(width, height);
}

void SetFormFont(QWidget& form) {
  QFont font("Liberation Sans");
  font.setPixelSize(11);
  form.setFont(font);
}

void SetFlatEdit(QWidget& edit) {
  edit.setStyleSheet("QLineEdit { border: 1px solid palette(mid); }");
}
