// The main of every benchmark program: the benchmarks run inside the program's application object,
// headless unless a display is asked for (built with BRINDLE_BENCH_ON_DISPLAY: the windows are
// shown on DISPLAY's X server), with mixer 0 detached from the system master volume, which every
// main window made in the process would otherwise write. Programs started in a process of their
// own use the sound server's real mixer, as a user's start does.
#include <benchmark/benchmark.h>

#include "AlsaConfig.h"
#include "ui/Application.h"

int main(int argc, char** argv) {
#ifdef BRINDLE_BENCH_ON_DISPLAY
  qputenv("QT_QPA_PLATFORM", "xcb");
#else
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  const AlsaConfig detachedMixer(kDetachedMixerConfig);
  TApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
