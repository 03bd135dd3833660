// The tray icon: the title of the track last started scrolls over the progress image; the icon's
// double click and menu bring the window back or end the program.

#include <QAction>

#include "BR_Main.h"
#include "BR_TrayScroll.h"

void TfrmMain::setUpTray() {
  TrayIcon->OnDblClick = [this] { TrayIconDblClick(); };
  timerTrayText->OnTimer = [this] { timerTrayTextTimer(); };
  connect(Open2, &QAction::triggered, this, &TfrmMain::Open2Click);
  connect(Exit2, &QAction::triggered, this, &TfrmMain::Exit2Click);
}

void TfrmMain::SetTrayText(const std::string& text) {
  TrayIcon->SetText(text);
  TrayIcon->SetHint(text);
  // Measured in the font the tray draws it in.
  TrayScrollStart = TrayScrollStartFor(TrayTextWidth(TrayIcon->Font(), text));
  TrayIcon->Options().SetOffsetX(TrayScrollStart);
  // Once on, the marquee runs on without a pause until the program ends.
  if (!timerTrayText->Enabled()) timerTrayText->SetEnabled(true);
}

void TfrmMain::timerTrayTextTimer() {
  TrayIcon->Options().SetOffsetX(
      NextTrayScrollOffset(TrayIcon->Options().OffsetX(), TrayScrollStart));
}

void TfrmMain::TrayIconDblClick() { TrayIcon->Restore(); }

void TfrmMain::Open2Click() { TrayIcon->Restore(); }

void TfrmMain::Exit2Click() { close(); }
