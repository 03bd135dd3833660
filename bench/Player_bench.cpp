// The main window's two hot paths: adding a folder of 1,000 tagged MP3 files (with lengths
// measured, and with FastAdd), in rows per second; and what playing costs the running program
// (CPU per minute, peak memory above the idle program's, the libraries it maps) while the tray
// marquee and the time display run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AudioFiles.h"
#include "BR_Const.h"
#include "BR_Main.h"
#include "SoundServer.h"
#include "TempDir.h"
#include "base/ProgramFolder.h"
#include "ui/FileDialogs.h"
#include "winapi/WindowMessages.h"

namespace {

constexpr int kFileCount = 1000;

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

// The built program as a user starts it: a copy in a program folder of its own, with a meeting
// folder of its own so that it is always the first instance, and the sound server of this process.
class ProgramRun {
 public:
  ProgramRun() {
    for (const char* side : {"data", "playlists", "dlls"})
      std::filesystem::create_directory(folder_.file(side));
    std::filesystem::copy_file(BRINDLE_PROGRAM, folder_.file("qm-brindle"));
  }
  ~ProgramRun() { stop(); }

  // Starts the program and waits until its window serves messages; false when it does not.
  bool start(const QStringList& parameters) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!SoundServerAddress().empty() && !environment.contains("PULSE_SERVER"))
      environment.insert("PULSE_SERVER", QString::fromStdString(SoundServerAddress()));
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime_.path()));
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QString::fromStdString(folder_.file("qm-brindle")), parameters);
    if (!process_.waitForStarted(kWaitMs)) return false;
    // The meeting folder of this process must be the program's while it looks for the window.
    const std::string previous =
        std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
    QElapsedTimer waited;
    waited.start();
    bool found = false;
    while (!found && waited.elapsed() < kWaitMs && process_.state() == QProcess::Running) {
      found = FindWindowExA(nullptr, nullptr, "TfrmMain", nullptr) != nullptr;
      if (!found) QThread::msleep(20);
    }
    setenv("XDG_RUNTIME_DIR", previous.c_str(), 1);
    return found;
  }

  void stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(kWaitMs);
  }

  pid_t pid() const { return pid_t(process_.processId()); }

 private:
  static constexpr int kWaitMs = 20000;
  TempDir folder_;
  TempDir runtime_;
  QProcess process_;
};

// CPU seconds (user and system, all threads) the process has used so far.
double cpuSecondsOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), {});
  // Fields after the command name, which is in parentheses and may hold blanks.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// A "VmHWM:"-style line of /proc/<pid>/status in megabytes; 0 when missing.
double statusMegabytes(pid_t pid, const std::string& key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024.0;
  return 0;
}

// The shared libraries the process has mapped: their count, their resident megabytes, and the
// GStreamer plugins among them by name.
struct MappedLibraries {
  int count = 0;
  double residentMegabytes = 0;
  std::set<std::string> plugins;
  bool libav = false;
};

MappedLibraries mappedLibrariesOf(pid_t pid) {
  MappedLibraries result;
  std::set<std::string> seen;
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
  std::string current;
  for (std::string line; std::getline(in, line);) {
    const size_t slash = line.find('/');
    if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ')) {
      current = slash == std::string::npos ? std::string() : line.substr(slash);
      if (current.find(".so") == std::string::npos) current.clear();
      if (!current.empty() && seen.insert(current).second) {
        ++result.count;
        const std::string name = current.substr(current.rfind('/') + 1);
        if (current.find("/gstreamer-1.0/") != std::string::npos)
          result.plugins.insert(name.substr(6, name.find(".so") - 6));  // libgstNAME.so
        if (name.rfind("libav", 0) == 0) result.libav = true;
      }
    } else if (!current.empty() && line.rfind("Rss:", 0) == 0) {
      result.residentMegabytes += std::stod(line.substr(4)) / 1024.0;
    }
  }
  return result;
}

// The program playing a 60 second 128 kbit/s MP3 for 30 seconds, its time display and tray marquee
// running: CPU seconds per minute of playing, the peak resident memory (VmHWM) of the playing
// program against that of the idle program (started without a file, its window up), and the
// libraries the playing program mapped.
void BM_PlayingProgram(benchmark::State& state) {
  TempDir dir;
  const std::string track = EncodeMp3File(dir.file("minute.mp3"), 60 * 44100 / 1024);
  if (track.empty()) {
    state.SkipWithError("no MP3 encoder");
    return;
  }
  constexpr int kSettleMs = 2000;
  constexpr int kStretchMs = 30000;
  for (auto _ : state) {
    ProgramRun idle;
    if (!idle.start({})) {
      state.SkipWithError("the idle program did not start");
      return;
    }
    QThread::msleep(kSettleMs);
    const double idlePeak = statusMegabytes(idle.pid(), "VmHWM");
    idle.stop();

    ProgramRun playing;
    if (!playing.start({QString::fromStdString(track)})) {
      state.SkipWithError("the playing program did not start");
      return;
    }
    QThread::msleep(kSettleMs);  // past the start of the track
    const double before = cpuSecondsOf(playing.pid());
    QThread::msleep(kStretchMs);
    const double cpuSeconds = cpuSecondsOf(playing.pid()) - before;
    const double playingPeak = statusMegabytes(playing.pid(), "VmHWM");
    const MappedLibraries libraries = mappedLibrariesOf(playing.pid());
    playing.stop();

    state.counters["cpu_s_per_min"] = cpuSeconds * 60000.0 / kStretchMs;
    state.counters["cpu_percent"] = 100.0 * cpuSeconds * 1000.0 / kStretchMs;
    state.counters["idle_hwm_MB"] = idlePeak;
    state.counters["playing_hwm_MB"] = playingPeak;
    state.counters["above_idle_MB"] = playingPeak - idlePeak;
    state.counters["libs"] = libraries.count;
    state.counters["libs_rss_MB"] = libraries.residentMegabytes;
    state.counters["libav"] = libraries.libav ? 1 : 0;
    std::string plugins;
    for (const std::string& plugin : libraries.plugins)
      plugins += (plugins.empty() ? "" : ",") + plugin;
    state.SetLabel("plugins: " + plugins);
  }
}
BENCHMARK(BM_PlayingProgram)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
