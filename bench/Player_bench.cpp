// The two timers of the main window while a track plays, one step each: the tray marquee and the
// time display. What playing costs the whole program is measured on the built program by
// Playing_bench, adding a folder by AddFolder_bench.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>
#include <memory>
#include <string>

#include "AudioFiles.h"
#include "BR_Const.h"
#include "BR_Main.h"
#include "TempDir.h"
#include "base/ProgramFolder.h"

namespace {

// A program folder of its own and a main window over it.
class Player {
 public:
  Player() {
    std::filesystem::create_directories(folder_ + "/data");
    SetProgramFolderForTesting(folder_);
    PlayerState = InitialPlayerState();
    window_ = std::make_unique<TfrmMain>();
    window_->show();
  }
  ~Player() {
    window_.reset();
    SetProgramFolderForTesting("");
  }

  TfrmMain& window() { return *window_; }
  const std::string& folder() const { return folder_; }

 private:
  TempDir dir_;
  const std::string folder_ = dir_.path();
  std::unique_ptr<TfrmMain> window_;
};

// One step of the tray marquee with a long title, as the 100 ms timer makes it.
void BM_TrayMarqueeStep(benchmark::State& state) {
  Player player;
  player.window().SetTrayText("Some Band - A Rather Long Song Title (Live at the Town Hall)");
  for (auto _ : state) player.window().timerTrayTextTimer();
}
BENCHMARK(BM_TrayMarqueeStep)->Unit(benchmark::kMicrosecond);

// One refresh of the time display (label, seek bar, progress image) while a track plays, as the
// 400 ms timer makes it.
void BM_TimeDisplayTick(benchmark::State& state) {
  Player player;
  const std::string track = EncodeMp3File(player.folder() + "/track.mp3", 20 * 44100 / 1024);
  if (track.empty()) {
    state.SkipWithError("no MP3 encoder");
    return;
  }
  TGridView& grid = *player.window().gvPlaylist;
  grid.AddRows(1);
  grid.SetCellAnsi(pcTitle, 0, "Some Band - A Song");
  grid.SetCellPath(pcPath, 0, track);
  PlayerState.Count = 1;
  player.window().PlayIndex(0);
  for (auto _ : state) {
    player.window().UpdateTimeDisplay();
    // The label and the seek bar repaint in the message loop, as they do after a tick.
    QCoreApplication::processEvents();
  }
  player.window().StopPlayback();
}
BENCHMARK(BM_TimeDisplayTick)->Unit(benchmark::kMicrosecond);

}  // namespace
