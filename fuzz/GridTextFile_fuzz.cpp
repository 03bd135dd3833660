// Feeds arbitrary bytes to the grid's text-file reader as a playlist file. Whatever it reads must
// be written and read back into the same cells, and a row cap must refuse exactly the files of
// more rows.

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

// Each input is written to a file, loaded into one grid, saved from it and loaded into a second
// grid with the same columns, and the two are compared cell by cell. LLVMFuzzerInitialize runs
// once beforehand and supplies what each round relies on: the application object and the scratch
// folder named here.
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

// The files go before the folder, because rmdir removes only an empty one.
void removeFolder() {
  unlink((gFolder + "/input.brl").c_str());
  unlink((gFolder + "/output.brl").c_str());
  rmdir(gFolder.c_str());
}

// False when a bad field stopped the read.
bool load(TGridView& grid, const std::string& path) {
  try {
    TCustomGridViewControl::LoadFromTextFile(grid, path, ',');
    return true;
  } catch (const EConvertError&) {
    return false;  // the rows read before the bad field stay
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
  const bool whole = load(grid, input);

  // A small row cap refuses the file and reads nothing, or reads what the uncapped read did.
  static TGridView capped;
  static const bool cappedReady = (addColumns(capped), true);
  (void)cappedReady;
  constexpr int kCap = 4;
  bool refused = false;
  try {
    TCustomGridViewControl::LoadFromTextFile(capped, input, ',', kCap);
  } catch (const EInOutError&) {
    refused = true;
  } catch (const EConvertError&) {
  }
  if (refused ? capped.RowCount() != 0 || (whole && grid.RowCount() <= kCap)
              : capped.RowCount() != grid.RowCount()) {
    __builtin_trap();
  }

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
