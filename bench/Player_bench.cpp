// The main window's two hot paths: adding a folder of 1,000 tagged MP3 files (with lengths
// measured, and with FastAdd), in rows per second; and the CPU time that playing costs while the
// tray marquee and the time display run, per minute of playback.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AudioFiles.h"
#include "BR_Const.h"
#include "BR_Main.h"
#include "TempDir.h"
#include "base/ProgramFolder.h"
#include "ui/FileDialogs.h"

namespace {

constexpr int kFileCount = 1000;

double processCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void runMessageLoopFor(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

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

  void clearPlaylist() {
    window_->gvPlaylist->ClearRows();
    PlayerState.Count = 0;
    PlayerState.Current = -1;
  }

 private:
  TempDir dir_;
  const std::string folder_ = dir_.path();
  std::unique_ptr<TfrmMain> window_;
};

// 1,000 MP3 files of one second, each with its own ID3v1 trailer.
std::string makeLibrary(const std::string& base) {
  const std::string library = base + "/library";
  std::filesystem::create_directories(library);
  const std::string tone = EncodeMp3File(base + "/tone.mp3");
  if (tone.empty()) return {};
  const std::string audio = readFileBytes(tone);
  for (int i = 0; i < kFileCount; ++i) {
    std::ofstream out(library + "/track" + std::to_string(i) + ".mp3", std::ios::binary);
    out << audio
        << Id3v1Trailer("Title " + std::to_string(i), "Artist", "Album", "2024", "Comment", 17);
  }
  return library;
}

void BM_AddFolderOf1000Mp3(benchmark::State& state) {
  Player player;
  const std::string library = makeLibrary(player.folder());
  if (library.empty()) {
    state.SkipWithError("no MP3 encoder");
    return;
  }
  PlayerState.FastAdd = state.range(0) != 0;
  SetFileDialogHook([&](const TFileDialogSettings&) { return std::vector<std::string>{library}; });
  for (auto _ : state) {
    player.window().AddFolder();
    state.PauseTiming();
    if (PlayerState.Count != kFileCount) state.SkipWithError("rows missing");
    player.clearPlaylist();
    state.ResumeTiming();
  }
  SetFileDialogHook(nullptr);
  state.counters["rows"] =
      benchmark::Counter(double(state.iterations()) * kFileCount, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AddFolderOf1000Mp3)
    ->ArgName("FastAdd")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Real playback of a 30 second MP3 for 10 seconds; the CPU time of the whole process (GStreamer's
// threads included) over that stretch, scaled to one minute.
void BM_PlaybackCpu(benchmark::State& state) {
  Player player;
  const std::string track = EncodeMp3File(player.folder() + "/long.mp3", 30 * 44100 / 1024);
  if (track.empty()) {
    state.SkipWithError("no MP3 encoder");
    return;
  }
  TGridView& grid = *player.window().gvPlaylist;
  grid.AddRows(1);
  grid.SetCellAnsi(pcTitle, 0, "Some Band - A Rather Long Song Title");
  grid.SetCellAnsi(pcPath, 0, track);
  PlayerState.Count = 1;
  constexpr int kStretchMs = 10000;
  double cpuSeconds = 0;
  for (auto _ : state) {
    player.window().PlayIndex(0);
    runMessageLoopFor(500);  // settle after the start
    const double before = processCpuSeconds();
    runMessageLoopFor(kStretchMs);
    cpuSeconds = processCpuSeconds() - before;
    if (!player.window().timerTTime->Enabled() || !player.window().timerTrayText->Enabled())
      state.SkipWithError("the display timers did not run");
    player.window().StopPlayback();
  }
  state.counters["cpu_s_per_min"] = cpuSeconds * 60000.0 / kStretchMs;
  state.counters["cpu_percent"] = 100.0 * cpuSeconds * 1000.0 / kStretchMs;
}
BENCHMARK(BM_PlaybackCpu)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
