#pragma once

// One start of a program as a user makes it, measured: when its first window was mapped and first
// painted, from when that window showed the picture it went on showing, and its memory then.

#include <benchmark/benchmark.h>

#include <QStringList>
#include <memory>

#include "ProcessFigures.h"
#include "ProgramRun.h"

struct StartFigures {
  double windowMs = -1;   // first window mapped
  double paintedMs = -1;  // its first paint
  double shownMs = -1;    // its final picture shown
  MemoryFigures memory;   // once shown
  unsigned long window = 0;
};

class WindowWatch;

// Starts run with parameters and waits until its first window has shown one picture for quietMs;
// the program goes on running. watch: the watch of the display to use, when the caller watches on
// (the windows the program opens later); a watch of its own when null. False when it showed no
// window.
bool MeasureStart(ProgramProcess& run, const QStringList& parameters, StartFigures& figures,
                  int quietMs = 1000, WindowWatch* watch = nullptr);

// The start of an earlier day: the program started with parameters, shown, and closed as a user
// closes it, so that the next start finds its settings and playlist. False when it showed no
// window.
bool WarmUp(ProgramProcess& run, const QStringList& parameters = {});

// The run of Run (ProgramRun or PeerRun) warmed up once for the whole benchmark program.
template <typename Run>
Run& WarmRun() {
  static const std::unique_ptr<Run> run = [] {
    auto started = std::make_unique<Run>();
    WarmUp(*started);
    return started;
  }();
  return *run;
}

// A benchmark of whole starts: argument "peer" 0 for the program, 1 for the peer; one start per
// repetition, the time set by the benchmark, in milliseconds. Repetitions are set by the caller.
void OwnAndPeerStarts(benchmark::internal::Benchmark* benchmark);
