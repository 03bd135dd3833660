// Adding a folder of 1,000 tagged MP3 files (ID3v2 titles, lengths measured), end to end, as a user
// does it on the shown window of the built program: "Playlist" > "Add Dir" from the keyboard, then
// Return in the folder dialog, which opens in the folder last added from. The time counts from that
// Return until the program has done its work (its threads have stopped running), in seconds; the
// rows are checked afterwards in the playlist the close saves. The peer player (peer:1), where it
// is installed, is handed the folder as a file manager hands it over, by a second start of it
// ("audacious -e"); its time counts from that start until its threads have stopped running, and
// its rows are counted through its remote control.
// Needs a display (DISPLAY) with a window manager, and a sound server; see README.md.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QString>
#include <memory>
#include <string>

#include "MusicFolders.h"
#include "ProgramStart.h"
#include "TempDir.h"
#include "WindowWatch.h"
#include "X11Windows.h"

namespace {

constexpr int kFileCount = 1000;
constexpr int kWaitMs = 20000;
// A slice counts as work when the threads ran for more than this share of it; timers of an idle
// window run for far less.
constexpr int kSliceMs = 5;
constexpr double kBusyShare = 0.2;
constexpr int kIdleMs = 500;

const std::string& libraryFolder() {
  static const TempDir dir;
  static const std::string folder =
      MakeTaggedFolder(dir.file("library"), kFileCount) ? dir.file("library") : std::string();
  return folder;
}

// The time (by run's clock) at which the process last ran for more than a share of a slice, once
// it has been idle for a while; -1 when it did not become idle.
double lastBusyAt(const ProgramProcess& run) {
  double lastBusy = run.elapsedMs();
  double previous = RunNanosecondsOf(run.pid());
  double previousAt = lastBusy;
  QElapsedTimer waited;
  waited.start();
  while (run.running() && waited.elapsed() < kWaitMs) {
    SleepMs(kSliceMs);
    const double now = run.elapsedMs();
    // A thread that ended takes its time with it: the sum may fall, and that slice counts as idle.
    const double ran = RunNanosecondsOf(run.pid());
    if (ran - previous > kBusyShare * (now - previousAt) * 1e6) lastBusy = now;
    previous = ran;
    previousAt = now;
    if (now - lastBusy > kIdleMs) return lastBusy;
  }
  return -1;
}

// The rows of a saved playlist file (UTF-16LE lines) with a tag's title and a measured length.
int completeRows(const std::string& playlist) {
  const std::string bytes = readFileBytes(playlist);
  if (bytes.size() < 2) return 0;
  const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data() + 2),
                                          qsizetype(bytes.size() / 2 - 1));
  int rows = 0;
  for (const QString& line : text.split("\r\n", Qt::SkipEmptyParts))
    if (line.contains(" - Title ") && line.contains(",00:03,")) ++rows;
  return rows;
}

// Ends a failed add: the program goes, and the benchmark reports why.
double failedAdd(benchmark::State& state, ProgramProcess& program, const char* why) {
  program.kill();
  state.SkipWithError(why);
  return -1;
}

class AddingProgram {
 public:
  AddingProgram() {
    playlist_ = run_.file("playlists/added.brl");
    run_.writeSettings("[Brindle]\nLastAddDir=" + libraryFolder() + "\nFastAdd=0\nSubDirs=0\n" +
                       ProgramRun::lastPlaylistSection(playlist_, -1));
  }

  // One add from a fresh start over an empty playlist; the seconds it took, -1 when it failed.
  double add(benchmark::State& state) {
    writeFileBytes(playlist_, "\xff\xfe");
    StartFigures started;
    WindowWatch watch;
    if (!MeasureStart(run_, {}, started, 300, &watch))
      return failedAdd(state, run_, "no window was shown");
    const X11Connection x11;
    // Keys as a user types them: each is handled before the next comes (the menu opens).
    for (const char* key : {"Alt_L", "Right", "Down", "Down", "Return"}) {
      x11.pressKey(started.window, key);
      SleepMs(200);
    }
    const unsigned long dialog = watch.waitForWindow(run_.pid(), "Find Directory");
    if (dialog == 0) return failedAdd(state, run_, "the folder dialog did not open");
    SleepMs(300);  // its listing is read
    const double confirmed = run_.elapsedMs();
    x11.pressKey(dialog, "Return");
    const double done = lastBusyAt(run_);
    if (done < 0) return failedAdd(state, run_, "the add did not end");
    // The close asks whether to save the changed playlist: Yes.
    x11.requestClose(started.window);
    const unsigned long question = watch.waitForWindow(run_.pid(), "QM-Brindle", started.window);
    if (question != 0) x11.pressKey(question, "Return");
    if (!run_.waitForEnd()) return failedAdd(state, run_, "the program did not end");
    if (completeRows(playlist_) != kFileCount) return failedAdd(state, run_, "rows missing");
    return (done - confirmed) / 1000.0;
  }

 private:
  ProgramRun run_;
  std::string playlist_;
};

class AddingPeer {
 public:
  AddingPeer() { WarmUp(peer_); }

  double add(benchmark::State& state) {
    StartFigures started;
    if (!MeasureStart(peer_, {}, started, 300))
      return failedAdd(state, peer_, "no window was shown");
    const double handed = peer_.elapsedMs();
    if (!peer_.handOver({"-e", QString::fromStdString(libraryFolder())}))
      return failedAdd(state, peer_, "the hand-over failed");
    const double done = lastBusyAt(peer_);
    if (done < 0) return failedAdd(state, peer_, "the add did not end");
    const QString last = QString::number(kFileCount);
    if (peer_.ask({"playlist-length"}) != last.toStdString() ||
        peer_.ask({"playlist-song-length", last}) != "0:03")
      return failedAdd(state, peer_, "rows missing");
    peer_.ask({"playlist-clear"});
    peer_.close(started.window);
    return (done - handed) / 1000.0;
  }

 private:
  PeerRun peer_;
};

template <typename Adding>
void measureAdds(benchmark::State& state) {
  static const std::unique_ptr<Adding> adding = std::make_unique<Adding>();
  for (auto _ : state) {
    const double seconds = adding->add(state);
    if (seconds < 0) break;
    state.SetIterationTime(seconds);
    state.counters["add_s"] = seconds;
  }
}

void BM_AddTaggedFolder(benchmark::State& state) {
  if (libraryFolder().empty()) {
    state.SkipWithError("no MP3 encoder");
  } else if (state.range(0) == 0) {
    measureAdds<AddingProgram>(state);
  } else if (!PeerRun::Installed()) {
    state.SkipWithError("the peer player is not installed");
  } else {
    measureAdds<AddingPeer>(state);
  }
}
BENCHMARK(BM_AddTaggedFolder)->Apply(OwnAndPeerStarts)->Repetitions(5);

}  // namespace
