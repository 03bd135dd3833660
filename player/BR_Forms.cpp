#include "BR_Forms.h"

#include <memory>

#include "BR_Main.h"

TfrmMain* frmMain = nullptr;

namespace {
std::unique_ptr<TfrmMain>& mainForm() {
  static std::unique_ptr<TfrmMain> form;
  return form;
}
}  // namespace

void CreateForms() {
  mainForm() = std::make_unique<TfrmMain>();
  frmMain = mainForm().get();
}

void ShowMainForm() { frmMain->show(); }

void DestroyForms() {
  frmMain = nullptr;
  mainForm().reset();
}
