// The built program started as a user starts it every day, warm (its settings and last playlist
// from an earlier run), and beside it the peer player where it is installed (peer:1):
// - with no playlist: the first window mapped (window_ms, the benchmark's time), its first paint
//   (painted_ms), the time from which it showed its final picture (shown_ms), and the memory of
//   the program left idle;
// - with a 10,000-row last playlist and its loaded track reopened: the first window, the time
//   from which its rows were shown, and the memory after that start.
// Needs a display (DISPLAY) with a window manager, and a sound server; see README.md.

#include <benchmark/benchmark.h>

#include <QStringList>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BR_PlaylistColumns.h"
#include "MusicFolders.h"
#include "PlaylistGrid.h"
#include "ProgramStart.h"
#include "TempDir.h"

namespace {

constexpr int kPlaylistRows = 10000;
constexpr int kLoadedRow = kPlaylistRows / 2;

bool peerWanted(benchmark::State& state) {
  if (state.range(0) == 0) return false;
  if (!PeerRun::Installed()) state.SkipWithError("the peer player is not installed");
  return true;
}

void report(benchmark::State& state, const StartFigures& figures) {
  state.SetIterationTime(figures.windowMs / 1000.0);
  state.counters["window_ms"] = figures.windowMs;
  state.counters["painted_ms"] = figures.paintedMs;
  state.counters["shown_ms"] = figures.shownMs;
  state.counters["rss_MB"] = figures.memory.rss;
  state.counters["pss_MB"] = figures.memory.pss;
}

// One start of a warm program per iteration, killed afterwards.
void measureStarts(benchmark::State& state, ProgramProcess& run) {
  for (auto _ : state) {
    StartFigures figures;
    if (!MeasureStart(run, {}, figures)) {
      state.SkipWithError("no window was shown");
      break;
    }
    run.kill();
    report(state, figures);
  }
}

// 10,000 tagged files of one folder (hard links to one file), for the playlists of both players.
class LinkedLibrary {
 public:
  LinkedLibrary() {
    ok_ = MakeTaggedFolder(dir_.file("tagged"), 1) &&
          MakeLinkedFolder(dir_.file("linked"), TaggedFile(dir_.file("tagged"), 0), kPlaylistRows);
  }
  bool ok() const { return ok_; }
  std::string folder() const { return dir_.file("linked"); }
  // The path of row row (0-based).
  std::string track(int row) const {
    std::string name = std::to_string(row + 1);
    name.insert(0, 5 - name.size(), '0');
    return folder() + "/" + name + ".mp3";
  }

 private:
  TempDir dir_;
  bool ok_ = false;
};

const LinkedLibrary& library() {
  static const LinkedLibrary instance;
  return instance;
}

// The 10,000 rows saved as the last playlist, with the middle row loaded.
ProgramRun& playlistProgram() {
  static const std::unique_ptr<ProgramRun> run = [] {
    auto program = std::make_unique<ProgramRun>();
    std::vector<std::pair<std::string, std::string>> rows;
    for (int row = 0; row < kPlaylistRows; ++row)
      rows.emplace_back("Artist " + std::to_string(row + 1) + " - Title " + std::to_string(row + 1),
                        library().track(row));
    const std::string playlist = program->file("playlists/library.brl");
    WritePlaylistFile(playlist, rows);
    program->writeSettings(ProgramRun::lastPlaylistSection(playlist, kLoadedRow));
    WarmUp(*program);
    return program;
  }();
  return *run;
}

// The peer's earlier run: the folder added and read to its end, the middle row made current; null
// when the peer did not take the folder.
PeerRun* playlistPeer() {
  static const std::unique_ptr<PeerRun> run = []() -> std::unique_ptr<PeerRun> {
    auto peer = std::make_unique<PeerRun>();
    StartFigures figures;
    if (!MeasureStart(*peer, {}, figures, 300)) return nullptr;
    peer->handOver({"-e", QString::fromStdString(library().folder())});
    const QString last = QString::number(kPlaylistRows);
    bool filled = false;
    for (int waited = 0; waited < 600 && !filled; ++waited) {
      filled = peer->ask({"playlist-length"}) == last.toStdString() &&
               peer->ask({"playlist-song-length", last}) == "0:03";
      if (!filled) SleepMs(100);
    }
    peer->ask({"playlist-jump", QString::number(kLoadedRow + 1)});
    peer->ask({"playback-stop"});
    peer->close(figures.window);
    return filled ? std::move(peer) : nullptr;
  }();
  return run.get();
}

void BM_StartNoPlaylist(benchmark::State& state) {
  if (peerWanted(state)) {
    if (PeerRun::Installed()) measureStarts(state, WarmRun<PeerRun>());
  } else {
    measureStarts(state, WarmRun<ProgramRun>());
  }
}
BENCHMARK(BM_StartNoPlaylist)->Apply(OwnAndPeerStarts)->Repetitions(7);

void BM_StartLastPlaylist(benchmark::State& state) {
  if (!library().ok()) {
    state.SkipWithError("no MP3 encoder");
    return;
  }
  if (peerWanted(state)) {
    if (!PeerRun::Installed()) return;
    if (PeerRun* peer = playlistPeer()) {
      measureStarts(state, *peer);
    } else {
      state.SkipWithError("the peer did not take the playlist");
    }
  } else {
    measureStarts(state, playlistProgram());
  }
}
BENCHMARK(BM_StartLastPlaylist)->Apply(OwnAndPeerStarts)->Repetitions(7);

}  // namespace
