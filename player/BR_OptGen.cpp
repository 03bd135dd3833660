#include "BR_OptGen.h"

#include <QAbstractButton>
#include <QIcon>

#include "BR_Const.h"
#include "BR_Forms.h"
#include "BR_Main.h"
#include "base/FileUtils.h"
#include "base/ProgramFolder.h"
#include "winapi/Registry.h"
#include "winapi/ShellExecute.h"

namespace {

constexpr char kRegistryKey[] = "\\SOFTWARE\\Quillmoor\\Brindle";

// The shell menu library: the "dlls" folder beside the program file, quoted so that a folder with
// blanks, quotation marks or backslashes stays one parameter, exactly.
std::string quotedLibraryPath() {
  return QuotedParameter(ExtractFileDir(ProgramFilePath()) + "/dlls/cm.dll");
}

// "regsvr32" reports its outcome itself; the player neither waits nor looks.
void startRegsvr32(const std::string& parameters) {
  ShellExecuteA(nullptr, "open", "regsvr32", parameters.c_str(), nullptr, SW_SHOWNORMAL);
}

}  // namespace

TfrmOptGen::TfrmOptGen(QWidget* mainWindow) : TDialogForm(mainWindow, false) {
  setupUi(this);
  SetFormFont(*this);
  btSave->setIcon(QIcon(":/pictures/options_save.svg"));
  // The dark-red cross of every cancel and close button.
  btCancel->setIcon(QIcon(":/pictures/cancel.svg"));
  connect(btSave, &QAbstractButton::clicked, this, &TfrmOptGen::btSaveClick);
  connect(btCancel, &QAbstractButton::clicked, this, &TfrmOptGen::btCancelClick);
  connect(Button1, &QAbstractButton::clicked, this, &TfrmOptGen::Button1Click);
  connect(Button2, &QAbstractButton::clicked, this, &TfrmOptGen::Button2Click);
}

// Every opening shows the running values again, so edits left at the last cancel are gone.
void TfrmMain::General1Click() {
  TfrmOptGen& options = *frmOptGen;
  const TMediaPlayer& state = PlayerState;
  options.cbSoT->setChecked(FormStyle() == fsStayOnTop);
  options.cbMtT->setChecked(TrayIcon->MinimizeToTray());
  options.cbUPL->setChecked(state.UsePlaylist);
  options.cbFastAdd->setChecked(state.FastAdd);
  options.cbSubDirs->setChecked(state.SubDirs);
  options.cbID3v1->setChecked(state.ReadID3v1);
  options.cbID3v2->setChecked(state.ReadID3v2);
  // A stored priority that names no item selects none.
  const bool listed = state.ID3Priority >= 0 && state.ID3Priority < options.coID3Priority->count();
  options.coID3Priority->setCurrentIndex(listed ? state.ID3Priority : -1);
  options.ShowModeless();
}

// The new values act where they are next read: the next end of a track, the next rows added and
// titles read; rows already listed keep theirs until refreshed.
void TfrmOptGen::btSaveClick() {
  frmMain->SetFormStyle(cbSoT->isChecked() ? fsStayOnTop : fsNormal);
  frmMain->TrayIcon->SetMinimizeToTray(cbMtT->isChecked());
  TMediaPlayer& state = PlayerState;
  state.UsePlaylist = cbUPL->isChecked();
  state.FastAdd = cbFastAdd->isChecked();
  state.SubDirs = cbSubDirs->isChecked();
  state.ReadID3v1 = cbID3v1->isChecked();
  state.ReadID3v2 = cbID3v2->isChecked();
  state.ID3Priority = coID3Priority->currentIndex();
  FormClose();
}

void TfrmOptGen::btCancelClick() { Close(); }

void TfrmOptGen::Button1Click() {
  {
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    registry.OpenKey(kRegistryKey, true);  // a key that fails to open fails the write below
    registry.WriteString("", ProgramFilePath());
  }
  startRegsvr32(quotedLibraryPath());
}

void TfrmOptGen::Button2Click() { startRegsvr32("/U " + quotedLibraryPath()); }
