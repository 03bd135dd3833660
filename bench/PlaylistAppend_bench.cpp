// Appending 1,000 playlist rows for real WAV files through the main window, with FastAdd on (no
// length measured) and off (each file opened by the measuring media player).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <filesystem>
#include <string>
#include <vector>

#include "AudioFiles.h"
#include "BR_Const.h"
#include "BR_Forms.h"
#include "BR_Main.h"
#include "TempDir.h"
#include "base/ProgramFolder.h"
#include "ui/MessageBox.h"

namespace {

constexpr int kFileCount = 1000;

// A program folder with its side folders and 1,000 one-second WAV files of its own.
class Library {
 public:
  Library() {
    for (const char* side : {"data", "playlists", "runtime", "music"})
      std::filesystem::create_directories(folder_ + "/" + side);
    // The folder serves as XDG_RUNTIME_DIR, which by convention only its owner may access.
    std::filesystem::permissions(folder_ + "/runtime", std::filesystem::perms::owner_all);
    for (int i = 0; i < kFileCount; ++i)
      paths_.push_back(WriteWavFile(folder_ + "/music/track" + std::to_string(i) + ".wav", 1000));
  }
  const std::string& folder() const { return folder_; }
  const std::vector<std::string>& paths() const { return paths_; }

 private:
  TempDir dir_;
  // Members are initialised in the order declared, so dir_ has to stand before folder_, and both
  // are ready when the constructor body creates the side folders.
  const std::string folder_ = dir_.path();
  std::vector<std::string> paths_;
};

// The program folder, the runtime folder and the message box hook are set before CreateForms, so
// the windows start with them in place. After the loop the forms are destroyed first, and only
// then are the hook and the program folder reset.
void appendAll(benchmark::State& state, bool fastAdd) {
  const Library library;
  SetProgramFolderForTesting(library.folder());
  setenv("XDG_RUNTIME_DIR", (library.folder() + "/runtime").c_str(), 1);
  // Every message box that asks the hook gets No, so no question waits for a user during the run.
  SetMessageBoxHook([](TMessageBoxKind, const std::string&) { return int(mrNo); });
  CreateForms();
  PlayerState.FastAdd = fastAdd;
  for (auto _ : state) {
    // Emptying the playlist happens with the clock stopped, so each round times only the appending
    // of 1,000 rows to a fresh list.
    state.PauseTiming();
    PlayerState.Modified = false;
    frmMain->NewPlaylist();
    state.ResumeTiming();
    for (const std::string& path : library.paths()) frmMain->AppendTrack(path);
  }
  // The first row of the last round shows whether the intended path ran: "--:--" when no length
  // was measured, "00:01" for a measured one-second file.
  if (frmMain->gvPlaylist->GetCellAnsi(pcLength, 0) != (fastAdd ? "--:--" : "00:01"))
    state.SkipWithError("unexpected length");
  state.counters["rows"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFileCount,
                                              benchmark::Counter::kIsRate);
  DestroyForms();
  SetMessageBoxHook(nullptr);
  SetProgramFolderForTesting("");
}

void BM_AppendRowsFastAdd(benchmark::State& state) { appendAll(state, true); }
void BM_AppendRowsMeasured(benchmark::State& state) { appendAll(state, false); }

BENCHMARK(BM_AppendRowsFastAdd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendRowsMeasured)->Unit(benchmark::kMillisecond);

}  // namespace
