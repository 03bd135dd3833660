/*
 * Measures one start by joining a program run to a watch of the display: the watch must be
 * listening before the program starts, then it reports the first window and afterwards its
 * pictures. All times come from the run's own clock, so they share the moment of start as zero.
 */
#include "ProgramStart.h"

#include "WindowWatch.h"

bool MeasureStart(ProgramProcess& run, const QStringList& parameters, StartFigures& figures,
                  int quietMs, WindowWatch* callersWatch) {
  WindowWatch ownWatch;
  WindowWatch& watch = callersWatch != nullptr ? *callersWatch : ownWatch;
  if (!watch.connected() || !run.start(parameters)) return false;
  const auto clock = [&run] { return run.elapsedMs(); };
  figures.windowMs = watch.waitForFirstWindow(run.pid(), clock, [&run] { return run.running(); });
  if (figures.windowMs < 0) return false;
  const WindowWatch::Shown shown = watch.waitUntilShown(clock, quietMs);
  figures.paintedMs = shown.firstPaintMs;
  figures.shownMs = shown.finalPictureMs;
  // Read only after the picture has settled, so that the figures include what loading and painting
  // took.
  figures.memory = MemoryOf(run.pid());
  figures.window = watch.window();
  return true;
}

bool WarmUp(ProgramProcess& run, const QStringList& parameters) {
  StartFigures figures;
  if (!MeasureStart(run, parameters, figures, 300)) return false;
  // Closed rather than killed, since a killed program would not save the settings the next start
  // should find.
  run.close(figures.window);
  return true;
}

void OwnAndPeerStarts(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgName("peer")
      ->Arg(0)
      ->Arg(1)
      ->Iterations(1)
      ->ReportAggregatesOnly(true)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}
