// The playlist's rows: appending, titles and lengths, removing, refreshing, moving and sorting,
// with the numbering and the current-row colour that follow them. The grid is the store;
// PlayerState.Count and PlayerState.Current stay in step with it.

#include <algorithm>
#include <exception>
#include <vector>

#include "BR_Const.h"
#include "BR_Main.h"
#include "BR_PathNames.h"
#include "BR_TitleReaders.h"
#include "BR_TrackTime.h"

namespace {

constexpr char kNotMeasured[] = "--:--";
const QColor kCurrentRowColor(192, 220, 192);

TGridColumn* addColumn(TGridView& grid, std::unique_ptr<TGridColumn> column, const char* caption,
                       int width, Qt::Alignment alignment) {
  TGridColumn* added = grid.AddColumn(std::move(column));
  added->SetCaption(caption);
  added->SetWidth(width);
  added->SetAlignment(alignment);
  return added;
}

TImageColumn* addIconColumn(TGridView& grid, const char* caption, const char* iconIndex,
                            const TImageList& icons) {
  auto* column = static_cast<TImageColumn*>(
      addColumn(grid, std::make_unique<TImageColumn>(), caption, 30, Qt::AlignHCenter));
  column->SetImageList(&icons);
  column->SetDefaultValue(iconIndex);
  return column;
}

// The title from the window's tag readers, one entry per reader, in the order of ID3Priority 0.
std::string titleOf(TfrmMain& window, TTrackFile& track) {
  std::vector<TTitleReader> readers = {
      {PlayerState.ReadID3v1, [&](const std::string&) { return AskID3v1(window.ID3v1, track); }},
      {PlayerState.ReadID3v2, [&](const std::string&) { return AskID3v2(window.ID3v2, track); }},
  };
  if (PlayerState.ID3Priority != 0) std::reverse(readers.begin(), readers.end());
  return TitleFromReaders(readers, track.Path());
}

// The length measured by the measuring device, "00:00" on any error.
std::string measuredLength(TMediaPlayerComponent& device, TTrackFile& track) {
  try {
    device.Close();  // a failed measurement may have left it open
    TFileStream* file = track.Stream();
    if (!file) return FormatTrackTime(0);
    device.Open(*file);
    const int lengthMs = device.Length();
    device.Close();
    return FormatTrackTime(lengthMs);
  } catch (...) {
    return FormatTrackTime(0);
  }
}

// Reads a row's title and length again, the title first, from one open of its file.
void rereadRow(TfrmMain& window, int row) {
  TGridView& grid = *window.gvPlaylist;
  TTrackFile track(grid.GetCellPath(pcPath, row));
  grid.SetCellAnsi(pcTitle, row, titleOf(window, track));
  grid.SetCellAnsi(pcLength, row,
                   row == PlayerState.Current ? window.ReadLength(track.Path(), true)
                                              : measuredLength(*window.MediaLength, track));
}

// Swaps two neighbouring rows; their numbers stay in row order and the loaded track stays marked.
void exchangeRows(TGridView& grid, int row, int other) {
  grid.ExchangeRows(row, other);
  grid.SetCellInteger(pcNumber, row, row + 1);
  grid.SetCellInteger(pcNumber, other, other + 1);
  int& current = PlayerState.Current;
  if (current == row) {
    current = other;
  } else if (current == other) {
    current = row;
  }
}

// What the "Sort" items do: the grid sorts once, in the direction opposite to the column's.
void sortByReversed(TGridColumn& column) {
  column.SetSortKind(column.SortKind() == skAscending ? skDescending : skAscending);
  column.SetSorted(true);
}

}  // namespace

void TfrmMain::setUpPlaylist() {
  TGridView& grid = *gvPlaylist;
  grid.SetOptions(goGrid | goHeader | goSelectFullRow | goUseDefaultValues);
  grid.SetRowSize(16);
  grid.SetHeaderSize(18);
  grid.SetHideScrollBar(true);
  grid.SetGridLinesColor(grid.palette().color(QPalette::Button));

  addColumn(grid, std::make_unique<TNumericColumn>(), "#", 30, Qt::AlignHCenter)
      ->SetDefaultValue("0");
  TGridColumn* title =
      addColumn(grid, std::make_unique<TTextualColumn>(), "File", 283, Qt::AlignLeft);
  title->SetAutoSize(true);
  title->SetOptions(coCanSort);
  title->SetSorted(true);
  addColumn(grid, std::make_unique<TTextualColumn>(), "Length", 40, Qt::AlignRight)
      ->SetOptions(coCanSort);
  addIconColumn(grid, "Play", "0", ImageList1);
  addIconColumn(grid, "Del", "1", ImageList1);
  TGridColumn* path =
      addColumn(grid, std::make_unique<TTextualColumn>(), "Filename", 80, Qt::AlignLeft);
  path->SetVisible(false);
  path->SetOptions(coCanSort);

  grid.OnCellColoring = [this](int column, int row, QColor& color) {
    gvPlaylistCellColoring(column, row, color);
  };
  grid.OnSortColumn = [this](int column) { gvPlaylistSortColumn(column); };

  connect(Remove1, &QAction::triggered, this, &TfrmMain::Remove1Click);
  connect(Refresh1, &QAction::triggered, this, &TfrmMain::Refresh1Click);
  connect(RefreshAll1, &QAction::triggered, this, &TfrmMain::RefreshAll1Click);
  connect(RefreshAll2, &QAction::triggered, this, &TfrmMain::RefreshAll2Click);
  connect(MoveUp1, &QAction::triggered, this, &TfrmMain::MoveUp1Click);
  connect(MoveDown1, &QAction::triggered, this, &TfrmMain::MoveDown1Click);
  connect(File2, &QAction::triggered, this, &TfrmMain::File2Click);
  connect(Length1, &QAction::triggered, this, &TfrmMain::Length1Click);
  connect(Path1, &QAction::triggered, this, &TfrmMain::Path1Click);
}

// A tag reader's error must not leave half a row: the row is completed with the file name as
// its title before the error goes on to the caller.
void TfrmMain::AppendTrack(const std::string& path) {
  ++PlayerState.Count;
  gvPlaylist->AddRows(1);
  const int row = PlayerState.Count - 1;
  gvPlaylist->SetCellInteger(pcNumber, row, PlayerState.Count);
  // One open of the file for its title and its length.
  TTrackFile track(path);
  std::exception_ptr tagError;
  std::string title;
  try {
    title = titleOf(*this, track);
  } catch (...) {
    tagError = std::current_exception();
    title = FileNameWithoutExtension(path);
  }
  gvPlaylist->SetCellAnsi(pcTitle, row, title);
  gvPlaylist->SetCellAnsi(pcLength, row,
                          PlayerState.FastAdd ? kNotMeasured : measuredLength(*MediaLength, track));
  gvPlaylist->SetCellPath(pcPath, row, path);
  PlayerState.Modified = true;
  if (tagError) std::rethrow_exception(tagError);
}

std::string TfrmMain::ReadTitle(const std::string& path) {
  TTrackFile track(path);
  return titleOf(*this, track);
}

std::string TfrmMain::ReadLength(const std::string& path, bool isCurrentRow) {
  // The playing file is not opened a second time; with no track open this raises.
  if (isCurrentRow) return FormatTrackTime(MediaPlayer->Length());
  TTrackFile track(path);
  return measuredLength(*MediaLength, track);
}

void TfrmMain::RenumberPlaylist() {
  for (int row = 0; row < gvPlaylist->RowCount(); ++row)
    gvPlaylist->SetCellInteger(pcNumber, row, row + 1);
}

// Current keeps naming the loaded track: it moves up with it, and no other track takes its mark
// when its own row goes.
void TfrmMain::RemoveRow(int row) {
  if (row < 0 || row >= gvPlaylist->RowCount()) return;
  --PlayerState.Count;
  if (row == PlayerState.Current) {
    PlayerState.Current = -1;
  } else if (row < PlayerState.Current) {
    --PlayerState.Current;
  }
  PlayerState.Modified = true;
  gvPlaylist->DeleteRow(row);
  RenumberPlaylist();
}

void TfrmMain::gvPlaylistCellColoring(int /*column*/, int row, QColor& color) {
  if (row == PlayerState.Current) {
    color = kCurrentRowColor;
  } else if (row != gvPlaylist->FocusedRow()) {
    color = Qt::white;
  }
}

// The loaded track is followed through the sort by its row, not looked up by its title, which
// other rows may share.
void TfrmMain::gvPlaylistSortColumn(int /*column*/) {
  RenumberPlaylist();
  PlayerState.Current = gvPlaylist->RowAfterSort(PlayerState.Current);
  gvPlaylist->ScrollRowIntoView(PlayerState.Current);
  PlayerState.Modified = true;
}

void TfrmMain::Remove1Click() { RemoveRow(gvPlaylist->FocusedRow()); }

void TfrmMain::Refresh1Click() {
  if (gvPlaylist->SelectedCount() == 0) return;
  // The focus keeps its index when rows go, so it may name no row.
  const int row = gvPlaylist->FocusedRow();
  if (row < 0 || row >= gvPlaylist->RowCount()) return;
  rereadRow(*this, row);
  PlayerState.Modified = true;
}

// Commands given while the message loop runs may remove rows: the loop stops at the first index
// that is no longer a row.
void TfrmMain::RefreshAll1Click() {
  const int count = gvPlaylist->RowCount();
  for (int row = 0; row < count && row < gvPlaylist->RowCount(); ++row) {
    rereadRow(*this, row);
    if (!letMessageLoopRun()) return;  // the window closed meanwhile
  }
  PlayerState.Modified = true;
}

void TfrmMain::RefreshAll2Click() { RefreshAll1Click(); }

void TfrmMain::MoveUp1Click() {
  const int row = gvPlaylist->FocusedRow();
  if (gvPlaylist->SelectedCount() == 0 || row < 1 || row >= gvPlaylist->RowCount()) return;
  exchangeRows(*gvPlaylist, row, row - 1);
  gvPlaylist->FocusCell(pcNumber, row - 1);
  gvPlaylist->Refresh();
  PlayerState.Modified = true;
}

void TfrmMain::MoveDown1Click() {
  const int row = gvPlaylist->FocusedRow();
  if (gvPlaylist->SelectedCount() == 0 || row < 0 || row >= gvPlaylist->RowCount() - 1) return;
  exchangeRows(*gvPlaylist, row, row + 1);
  gvPlaylist->FocusCell(pcNumber, row + 1);
  gvPlaylist->Refresh();
  PlayerState.Modified = true;
}

void TfrmMain::File2Click() { sortByReversed(*gvPlaylist->Column(pcTitle)); }

void TfrmMain::Length1Click() { sortByReversed(*gvPlaylist->Column(pcLength)); }

void TfrmMain::Path1Click() { sortByReversed(*gvPlaylist->Column(pcPath)); }
