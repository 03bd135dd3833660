// The main window's type-ahead box, and the opening of the search window.

#include <QAction>

#include "BR_Forms.h"
#include "BR_Main.h"
#include "BR_Search.h"
#include "BR_SystemBeep.h"
#include "base/TextCase.h"
#include "base/TextCodec.h"
#include "ui/KeyUp.h"

void TfrmMain::setUpSearch() {
  SetOnKeyUp(edSearch, [this](WORD& key) { edSearchKeyUp(key); });
  connect(Search1, &QAction::triggered, this, &TfrmMain::Search1Click);
}

// The search window is shown as it was left: its last text and results.
void TfrmMain::Search1Click() { frmSearch->ShowModeless(); }

// Every key starts again at row 0: nothing steps on to a next match. The keyboard stays in the box.
void TfrmMain::edSearchKeyUp(WORD& Key) {
  SwitchSystemBeepOff();
  if (Key == VK_RETURN) {
    Key = 0;
    if (gvPlaylist->SelectedCount() > 0) PlayIndex(gvPlaylist->FocusedRow());
    return;
  }
  const std::string text = QStringToAnsi(edSearch->text());
  if (!text.empty()) {
    const TCaseInsensitiveText wanted(text);
    for (int row = 0; row < gvPlaylist->RowCount(); ++row) {
      if (!wanted.IsPrefixOf(gvPlaylist->GetCellText(pcTitle, row))) continue;
      gvPlaylist->ScrollRowIntoView(row);
      gvPlaylist->FocusCell(pcNumber, row);
      return;
    }
  }
  gvPlaylist->ClearSelection();
}
