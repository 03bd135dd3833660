// What playing a 128 kbit/s MP3 costs the built program, as a user starts it with the file (the
// desktop's "Open with"), over the same program started idle with no file; and the same for the
// peer player where it is installed (peer:1). Both play into the benchmark's sound server.
// Reported: the memory of the idle and of the playing program (RSS and PSS, after some seconds of
// playing), the difference (above_idle_MB, RSS, the benchmark's figure), CPU seconds per minute of
// playing, and the libraries and GStreamer plugins the playing program mapped. A run in which no
// stream reached the sound server is an error. Needs a display (DISPLAY) with a window manager,
// and a sound server; see README.md.

#include <benchmark/benchmark.h>

#include <QProcess>
#include <QStandardPaths>
#include <memory>
#include <string>

#include "AudioFiles.h"
#include "ProgramStart.h"
#include "SoundServer.h"
#include "TempDir.h"

namespace {

constexpr int kTrackSeconds = 60;
constexpr int kSettleMs = 3000;
constexpr int kStretchMs = 10000;

std::string trackFile() {
  static const TempDir dir;
  static const std::string track =
      EncodeMp3File(dir.file("minute.mp3"), kTrackSeconds * 44100 / 1024);
  return track;
}

std::string pluginList(const MappedLibraries& libraries) {
  std::string plugins;
  for (const std::string& plugin : libraries.plugins)
    plugins += (plugins.empty() ? "" : ",") + plugin;
  return plugins;
}

// Whether some program plays into the sound server now (it has a stream); true where pactl is
// missing and cannot tell.
bool streamPlaying() {
  if (QStandardPaths::findExecutable("pactl").isEmpty()) return true;
  QProcess pactl;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  if (!SoundServerAddress().empty())
    environment.insert("PULSE_SERVER", QString::fromStdString(SoundServerAddress()));
  pactl.setProcessEnvironment(environment);
  pactl.start("pactl", {"list", "short", "sink-inputs"});
  return pactl.waitForFinished(10000) && !pactl.readAllStandardOutput().trimmed().isEmpty();
}

void measurePlaying(benchmark::State& state, ProgramProcess& run) {
  const QStringList playing = {QString::fromStdString(trackFile())};
  for (auto _ : state) {
    StartFigures idle;
    if (!MeasureStart(run, {}, idle)) {
      state.SkipWithError("the idle program showed no window");
      break;
    }
    run.kill();
    StartFigures started;
    if (!MeasureStart(run, playing, started, 300)) {
      state.SkipWithError("the playing program showed no window");
      break;
    }
    SleepMs(kSettleMs);  // past the start of the track
    const double before = CpuSecondsOf(run.pid());
    SleepMs(kStretchMs);
    const double cpuSeconds = CpuSecondsOf(run.pid()) - before;
    const MemoryFigures memory = MemoryOf(run.pid());
    const MappedLibraries libraries = MappedLibrariesOf(run.pid());
    const bool streaming = streamPlaying();
    run.kill();
    if (!streaming) {
      state.SkipWithError("nothing played into the sound server");
      break;
    }

    state.SetIterationTime(cpuSeconds * 60000.0 / kStretchMs);
    state.counters["cpu_s_per_min"] = cpuSeconds * 60000.0 / kStretchMs;
    state.counters["idle_rss_MB"] = idle.memory.rss;
    state.counters["playing_rss_MB"] = memory.rss;
    state.counters["above_idle_MB"] = memory.rss - idle.memory.rss;
    state.counters["idle_pss_MB"] = idle.memory.pss;
    state.counters["playing_pss_MB"] = memory.pss;
    state.counters["libs"] = libraries.count;
    state.counters["libs_rss_MB"] = libraries.residentMegabytes;
    state.SetLabel("plugins: " + pluginList(libraries));
  }
}

void BM_PlayingOverIdle(benchmark::State& state) {
  if (trackFile().empty()) {
    state.SkipWithError("no MP3 encoder");
    return;
  }
  if (state.range(0) == 0) {
    measurePlaying(state, WarmRun<ProgramRun>());
  } else if (!PeerRun::Installed()) {
    state.SkipWithError("the peer player is not installed");
  } else {
    measurePlaying(state, WarmRun<PeerRun>());
  }
}
// The benchmark's time is the CPU time per minute of playing.
BENCHMARK(BM_PlayingOverIdle)->Apply(OwnAndPeerStarts)->Repetitions(3);

}  // namespace
