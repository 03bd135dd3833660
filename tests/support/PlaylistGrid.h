#pragma once

// A grid with the six columns of a playlist row (number, title, length, two icons, hidden path),
// the defaults "0", "0" and "1", and the options of the playlist grid.

#include <string>
#include <utility>
#include <vector>

#include "BR_PlaylistColumns.h"
#include "ui/grid/GridTextFile.h"
#include "ui/grid/GridView.h"

inline void AddPlaylistColumns(TGridView& grid, const TImageList* icons = nullptr) {
  grid.SetOptions(goGrid | goHeader | goSelectFullRow | goUseDefaultValues);
  auto* number = grid.AddColumn<TNumericColumn>();
  number->SetCaption("#");
  number->SetWidth(30);
  number->SetAlignment(Qt::AlignHCenter);
  number->SetDefaultValue("0");
  auto* title = grid.AddColumn<TTextualColumn>();
  title->SetCaption("File");
  title->SetWidth(283);
  title->SetAutoSize(true);
  title->SetOptions(coCanSort);
  title->SetSorted(true);
  auto* length = grid.AddColumn<TTextualColumn>();
  length->SetCaption("Length");
  length->SetWidth(40);
  length->SetAlignment(Qt::AlignRight);
  length->SetOptions(coCanSort);
  for (const char* caption : {"Play", "Del"}) {
    auto* icon = grid.AddColumn<TImageColumn>();
    icon->SetCaption(caption);
    icon->SetWidth(30);
    icon->SetAlignment(Qt::AlignHCenter);
    icon->SetImageList(icons);
  }
  grid.Column(pcPlay)->SetDefaultValue("0");
  grid.Column(pcDelete)->SetDefaultValue("1");
  auto* path = grid.AddColumn<TTextualColumn>();
  path->SetCaption("Filename");
  path->SetWidth(80);
  path->SetVisible(false);
  path->SetOptions(coCanSort);
}

// A playlist file of rows (title, path), numbered from 1 with the length "00:01", written by the
// grid's own writer.
inline void WritePlaylistFile(const std::string& file,
                              const std::vector<std::pair<std::string, std::string>>& rows) {
  TGridView grid;
  AddPlaylistColumns(grid);
  for (const auto& [title, path] : rows) {
    grid.AddRows(1);
    const int row = grid.RowCount() - 1;
    grid.SetCellInteger(pcNumber, row, row + 1);
    grid.SetCellAnsi(pcTitle, row, title);
    grid.SetCellAnsi(pcLength, row, "00:01");
    grid.SetCellPath(pcPath, row, path);
  }
  TCustomGridViewControl::SaveToTextFile(grid, file, u',');
}
