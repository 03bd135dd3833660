// The main window's key preview: the code of every key in the "Currently Playing" caption, the
// Ctrl shortcuts, and the menu item that lists them.

#include <QAction>

#include "BR_Forms.h"
#include "BR_Main.h"
#include "BR_Shortcuts.h"
#include "ui/KeyPreview.h"

namespace {

constexpr int kVolumeStep = 1000;

}  // namespace

void TfrmMain::setUpShortcuts() {
  new TKeyPreview(this, [this](WORD& key, TShiftState shift) { FormKeyDown(key, shift); });
  connect(Shortcuts1, &QAction::triggered, this, &TfrmMain::Shortcuts1Click);
}

// Only Ctrl is looked at: Ctrl+Shift+P acts as Ctrl+P. The rows are tried in order and the first
// that has the key runs.
void TfrmMain::FormKeyDown(WORD& Key, TShiftState Shift) {
  gbCPlaying->setTitle(QString::number(Key));
  if (!(Shift & ssCtrl)) return;
  struct Shortcut {
    WORD key;
    WORD otherKey;  // 0: none
    void (TfrmMain::*operation)();
  };
  static constexpr Shortcut kShortcuts[] = {
      {'J', 0, &TfrmMain::Search1Click},
      {'N', 0, &TfrmMain::NewPlaylist},
      {'O', 0, &TfrmMain::Open1Click},
      {'M', 0, &TfrmMain::ToggleSound},
      {'S', 0, &TfrmMain::Save1Click},
      {VK_ADD, VK_OEM_PLUS, &TfrmMain::volumeUp},
      {VK_SUBTRACT, VK_OEM_MINUS, &TfrmMain::volumeDown},
      {'P', VK_UP, &TfrmMain::PlayPause},
      {'H', VK_DOWN, &TfrmMain::StopPlayback},
      {VK_LEFT, 0, &TfrmMain::PriorTrack},
      {VK_RIGHT, 0, &TfrmMain::NextTrack},
      {'U', 0, &TfrmMain::ToggleShuffle},
      {'R', 0, &TfrmMain::ToggleRepeat},
  };
  if (Key == 0) return;
  for (const Shortcut& shortcut : kShortcuts) {
    if (Key == shortcut.key || Key == shortcut.otherKey) {
      (this->*shortcut.operation)();
      return;
    }
  }
}

// The slider holds its position within its range; a position that does not change raises no
// change event.
void TfrmMain::volumeUp() { sdSound->SetPosition(sdSound->Position() + kVolumeStep); }

void TfrmMain::volumeDown() { sdSound->SetPosition(sdSound->Position() - kVolumeStep); }

void TfrmMain::Shortcuts1Click() { frmShortcuts->ShowModeless(); }
