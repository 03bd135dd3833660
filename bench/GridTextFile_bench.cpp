// Playlist-sized grids: loading and saving their text files, sorting their rows.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>
#include <random>
#include <string>

#include "BR_PlaylistColumns.h"
#include "TempDir.h"
#include "ui/grid/GridTextFile.h"
#include "ui/grid/GridView.h"

namespace {

// The order of the AddColumn calls fixes the column indices that the rest of the benchmark relies
// on: the title is column 1 and the hidden path is column 5, the two BM_SortRows switches between.
void addPlaylistColumns(TGridView& grid) {
  grid.SetOptions(goGrid | goHeader | goSelectFullRow | goUseDefaultValues);
  grid.AddColumn<TNumericColumn>()->SetDefaultValue("0");
  auto* title = grid.AddColumn<TTextualColumn>();
  title->SetOptions(coCanSort);
  // The title starts as the sorted column, which is why BM_SortRows has to begin with the path.
  title->SetSorted(true);
  grid.AddColumn<TTextualColumn>()->SetOptions(coCanSort);
  grid.AddColumn<TImageColumn>()->SetDefaultValue("0");
  grid.AddColumn<TImageColumn>()->SetDefaultValue("1");
  auto* path = grid.AddColumn<TTextualColumn>();
  path->SetVisible(false);
  path->SetOptions(coCanSort);
}

// Rows as the player writes them, titles and paths in random order.
void fillRows(TGridView& grid, int rows) {
  // A fixed seed gives the same sequence on every run, so figures from different runs compare the
  // same kind of rows.
  std::mt19937 random(7);
  grid.BeginUpdate();
  // Old rows go first, so that AddRows leaves exactly the indices 0 to rows - 1 that the loop
  // fills.
  grid.ClearRows();
  grid.AddRows(rows);
  for (int row = 0; row < rows; ++row) {
    const auto artist = QString::number(random() % 5000);
    grid.SetCellInteger(pcNumber, row, row + 1);
    grid.SetCellText(pcTitle, row,
                     "Artist " + artist + " - Title of track " + QString::number(row));
    grid.SetCellText(pcLength, row,
                     QString::asprintf("%02d:%02d", int(random() % 10), int(random() % 60)));
    // The artist in the path is drawn anew, not taken from the title, so sorting by path gives a
    // different row order than sorting by title.
    grid.SetCellText(pcPath, row,
                     "/home/user/Music/Artist " + QString::number(random() % 5000) + "/Album/" +
                         QString::number(row) + " - Title.mp3");
  }
  grid.EndUpdate();
}

void BM_LoadTextFile(benchmark::State& state) {
  TempDir folder;
  TGridView grid;
  addPlaylistColumns(grid);
  fillRows(grid, static_cast<int>(state.range(0)));
  const std::string path = folder.file("list.brl");
  // The file must exist before the timed loop, so it is written once here, outside the measured
  // time.
  TCustomGridViewControl::SaveToTextFile(grid, path, ',');
  for (auto _ : state) TCustomGridViewControl::LoadFromTextFile(grid, path, ',');
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

void BM_SaveTextFile(benchmark::State& state) {
  TempDir folder;
  TGridView grid;
  addPlaylistColumns(grid);
  fillRows(grid, static_cast<int>(state.range(0)));
  const std::string path = folder.file("list.brl");
  for (auto _ : state) TCustomGridViewControl::SaveToTextFile(grid, path, ',');
}

// Each round sorts by a column the rows are not sorted by: title and path in turn.
void BM_SortRows(benchmark::State& state) {
  TGridView grid;
  addPlaylistColumns(grid);
  fillRows(grid, static_cast<int>(state.range(0)));
  // With the title sorted at the start, the rounds go 5, 1, 5, 1, and so on.
  int column = 5;
  for (auto _ : state) {
    grid.Column(column)->SetSorted(true);
    column = column == 5 ? 1 : 5;
  }
}

// The argument is the number of rows, read back through state.range(0).
BENCHMARK(BM_LoadTextFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveTextFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortRows)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
