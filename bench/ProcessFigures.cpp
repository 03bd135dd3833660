/*
 * Reads a process's figures from its folder under /proc, with a fresh read at every call and no
 * state between calls. Single-value files are parsed by position, the memory maps line by line by
 * prefix. Where a file cannot be opened, the reading loops find nothing, so the figures stay at
 * zero and the caller gets no error.
 */
#include "ProcessFigures.h"

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

std::string procFile(pid_t pid, const std::string& name) {
  return "/proc/" + std::to_string(pid) + "/" + name;
}

// A "Rss:   123 kB"-style line's value in megabytes.
double kilobyteLineMegabytes(const std::string& line, size_t keyLength) {
  // stod skips the blanks after the key and stops at the unit: "Rss:   2048 kB" with keyLength 4
  // gives 2048 / 1024 = 2.0.
  return std::stod(line.substr(keyLength)) / 1024.0;
}

}  // namespace

double CpuSecondsOf(pid_t pid) {
  std::ifstream in(procFile(pid, "stat"));
  const std::string stat((std::istreambuf_iterator<char>(in)), {});
  // The last ')' is sought because the command name may itself contain one.
  const size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) return 0;
  // Fields after the command name, which is in parentheses and may hold blanks.
  std::istringstream fields(stat.substr(nameEnd + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  // Counting starts at 3 because the pid and the name, fields 1 and 2, lie before the cut. Fields
  // 14 and 15 are user and system time in clock ticks: 150 and 50 ticks at 100 per second give 2.0
  // seconds.
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

double RunNanosecondsOf(pid_t pid) {
  double total = 0;
  std::error_code error;
  // With the error code passed, a missing task folder gives an empty loop instead of an exception,
  // and the total stays 0.
  for (const auto& task : std::filesystem::directory_iterator(procFile(pid, "task"), error)) {
    std::ifstream in(task.path() / "schedstat");
    double ns = 0;
    if (in >> ns) total += ns;
  }
  return total;
}

MemoryFigures MemoryOf(pid_t pid) {
  MemoryFigures figures;
  std::ifstream in(procFile(pid, "smaps_rollup"));
  for (std::string line; std::getline(in, line);) {
    // The colon belongs to the prefix: it keeps longer keys such as "Pss_Anon:" from overwriting
    // the figure.
    if (line.rfind("Rss:", 0) == 0) figures.rss = kilobyteLineMegabytes(line, 4);
    if (line.rfind("Pss:", 0) == 0) figures.pss = kilobyteLineMegabytes(line, 4);
  }
  return figures;
}

MappedLibraries MappedLibrariesOf(pid_t pid) {
  MappedLibraries result;
  std::set<std::string> seen;
  std::ifstream in(procFile(pid, "smaps"));
  std::string current;
  for (std::string line; std::getline(in, line);) {
    const size_t slash = line.find('/');
    // A mapping's first line starts with an address range such as "7f10-7f20 r-xp". The hex digit
    // alone would not do, as keys like "AnonHugePages:" start with one too; they have no '-'
    // before the first blank.
    if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
        line.find('-') < line.find(' ')) {
      current = slash == std::string::npos ? std::string() : line.substr(slash);
      if (current.find(".so") == std::string::npos) current.clear();
      // A library is mapped in several pieces. Its path counts once, but the Rss line of each
      // piece is added below.
      if (!current.empty() && seen.insert(current).second) {
        ++result.count;
        const std::string name = current.substr(current.rfind('/') + 1);
        // For "libgstplayback.so" the ".so" is at 14, so 14 - 6 = 8 characters from position 6
        // give "playback".
        if (current.find("/gstreamer-1.0/") != std::string::npos && name.rfind("libgst", 0) == 0)
          result.plugins.insert(name.substr(6, name.find(".so") - 6));  // libgstNAME.so
      }
    } else if (!current.empty() && line.rfind("Rss:", 0) == 0) {
      result.residentMegabytes += kilobyteLineMegabytes(line, 4);
    }
  }
  return result;
}
