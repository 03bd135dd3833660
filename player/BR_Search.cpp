/*
 * Turns text typed in the search box into a list of matching playlist rows, and Enter into
 * playback of one of them. Key releases arrive in edSearchKeyUp, which either has listResults
 * rebuild the grid or asks chosenPlaylistRow which row to play. Both read the playlist grid of
 * frmMain directly, so the main window must exist before a key arrives. The list is a snapshot:
 * later playlist changes do not reach it until the next listing.
 */
#include "BR_Search.h"

#include <vector>

#include "BR_Forms.h"
#include "BR_Main.h"
#include "BR_SystemBeep.h"
#include "base/TextCase.h"
#include "base/TextCodec.h"
#include "ui/KeyUp.h"

TfrmSearch::TfrmSearch(QWidget* mainWindow) : TDialogForm(mainWindow, true) {
  setupUi(this);
  SetFormFont(*this);
  SetFlatEdit(*edSearch);
  btClose->SetGlyph(FormPicture("cancel", 16, 16));

  TGridView& grid = *gvResults;
  grid.SetOptions(goGrid | goHeader);
  grid.SetRowSize(16);
  grid.SetHeaderSize(18);
  auto* file = grid.AddColumn<TTextualColumn>();
  file->SetCaption("File");
  file->SetWidth(287);
  file->SetAutoSize(true);
  file->SetOptions(coCanSort);
  file->SetSortType(stAlphabetic);
  file->SetSortKind(skDescending);
  file->SetSorted(true);
  // This hidden column carries each result's playlist row index, which keeps two tracks with the
  // same title apart.
  auto* id = grid.AddColumn<TNumericColumn>();
  id->SetCaption("ID");
  id->SetWidth(80);
  id->SetVisible(false);
  id->SetOptions(coCanSort);
  id->SetSortType(stNumeric);

  SetOnKeyUp(edSearch, [this](WORD& key) { edSearchKeyUp(key); });
  connect(btClose, &QAbstractButton::clicked, this, &TfrmSearch::btCloseClick);
}

void TfrmSearch::edSearchKeyUp(WORD& Key) {
  SwitchSystemBeepOff();
  if (Key == VK_RETURN) {
    Key = 0;
    const int row = chosenPlaylistRow();
    // Playback comes before the close, so an exception from PlayIndex leaves the window open.
    if (row >= 0) frmMain->PlayIndex(row);
    Close();
    return;
  }
  const std::string text = QStringToAnsi(edSearch->text());
  if (!text.empty()) listResults(text);
}

void TfrmSearch::btCloseClick() { Close(); }

void TfrmSearch::listResults(const std::string& text) {
  const TGridView& playlist = *frmMain->gvPlaylist;
  TCaseInsensitiveText wanted(text);
  std::vector<int> rows;
  std::vector<QString> titles;
  rows.reserve(static_cast<size_t>(playlist.RowCount()));
  titles.reserve(rows.capacity());
  for (int row = 0; row < playlist.RowCount(); ++row) {
    QString title = playlist.GetCellText(pcTitle, row);
    if (!wanted.OccursIn(title)) continue;
    rows.push_back(row);
    titles.push_back(std::move(title));
  }
  // One redraw for the whole list, however long.
  TGridView& results = *gvResults;
  results.BeginUpdate();
  results.ClearRows();
  results.AddRows(static_cast<int>(rows.size()));
  // Matches in playlist rows 2 and 7 become result rows 0 and 1, with 2 and 7 in the ID column.
  for (size_t i = 0; i < rows.size(); ++i) {
    results.SetCellText(rcFile, static_cast<int>(i), titles[i]);
    results.SetCellInteger(rcID, static_cast<int>(i), rows[i]);
  }
  results.EndUpdate();
  results.SetRowSelected(0, true);
}

// A result names the row it was found in; rows removed, moved or sorted since may have put another
// track there, which the user never chose.
int TfrmSearch::chosenPlaylistRow() const {
  const TGridView& results = *gvResults;
  const int focused = results.FocusedRow();
  if (results.SelectedCount() == 0 || focused < 0 || focused >= results.RowCount()) return -1;
  const int stored = results.GetCellInteger(rcID, focused);
  const QString title = results.GetCellText(rcFile, focused);
  const TGridView& playlist = *frmMain->gvPlaylist;
  if (stored >= 0 && stored < playlist.RowCount() && playlist.GetCellText(pcTitle, stored) == title)
    return stored;
  // The stored index no longer fits, so the title decides. If a result stored row 5 and row 2 was
  // then removed, its track is found again at row 4, provided no earlier row has the same title.
  for (int row = 0; row < playlist.RowCount(); ++row) {
    if (playlist.GetCellText(pcTitle, row) == title) return row;
  }
  return -1;
}
