#pragma once

// What /proc tells of a running process: its CPU time, its memory, the libraries it maps.

#include <sys/types.h>

#include <set>
#include <string>

// CPU seconds (user and system, all threads) the process has used so far; 0 when it has gone.
double CpuSecondsOf(pid_t pid);

// Nanoseconds all threads of the process have run so far, to the scheduler's own precision.
double RunNanosecondsOf(pid_t pid);

// Resident and proportional set sizes in megabytes; 0 when the process has gone.
struct MemoryFigures {
  double rss = 0;
  double pss = 0;
};
MemoryFigures MemoryOf(pid_t pid);

// The shared libraries the process has mapped: their count, their resident megabytes, and the
// GStreamer plugins among them by name.
struct MappedLibraries {
  int count = 0;
  double residentMegabytes = 0;
  std::set<std::string> plugins;
};
MappedLibraries MappedLibrariesOf(pid_t pid);
