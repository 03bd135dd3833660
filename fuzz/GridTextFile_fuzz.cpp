// Feeds arbitrary bytes to the grid's text-file reader as a playlist file. Whatever it reads must
// be written and read back into the same cells.

#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "base/Exceptions.h"
#include "ui/grid/GridTextFile.h"
#include "ui/grid/GridView.h"

namespace {

std::string gFolder;

void addColumns(TGridView& grid) {
  grid.SetOptions(goGrid | goHeader | goSelectFullRow | goUseDefaultValues);
  grid.AddColumn<TNumericColumn>()->SetDefaultValue("0");
  grid.AddColumn<TTextualColumn>();
  grid.AddColumn<TTextualColumn>();
  grid.AddColumn<TImageColumn>()->SetDefaultValue("0");
  grid.AddColumn<TImageColumn>()->SetDefaultValue("1");
  grid.AddColumn<TTextualColumn>()->SetVisible(false);
}

void removeFolder() {
  unlink((gFolder + "/input.brl").c_str());
  unlink((gFolder + "/output.brl").c_str());
  rmdir(gFolder.c_str());
}

void load(TGridView& grid, const std::string& path) {
  try {
    TCustomGridViewControl::LoadFromTextFile(grid, path, ',');
  } catch (const EConvertError&) {
    // the rows read before the bad field stay
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication app(*argc, *argv);
  std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  pattern += "/grid-fuzz-XXXXXX";
  if (!mkdtemp(pattern.data())) abort();
  gFolder = pattern;
  atexit(removeFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TGridView grid, copy;
  static const bool ready = (addColumns(grid), addColumns(copy), true);
  (void)ready;

  const std::string input = gFolder + "/input.brl";
  const std::string output = gFolder + "/output.brl";
  std::ofstream(input, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  load(grid, input);

  TCustomGridViewControl::SaveToTextFile(grid, output, ',');
  TCustomGridViewControl::LoadFromTextFile(copy, output, ',');
  if (copy.RowCount() != grid.RowCount()) __builtin_trap();
  for (int row = 0; row < grid.RowCount(); ++row) {
    for (int column = 0; column < grid.ColumnCount(); ++column) {
      if (copy.GetCellText(column, row) != grid.GetCellText(column, row)) __builtin_trap();
    }
  }
  return 0;
}
