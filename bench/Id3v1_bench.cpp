// Titles from ID3v1 trailers, as the playlist reads them: assign each file, ask HasTag, read
// artist and title. 1,000 files of 64 KiB, each ending in a trailer.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "AudioFiles.h"
#include "TagId3v1.h"
#include "TempDir.h"

namespace {

constexpr int kFileCount = 1000;

// Writes the files in its constructor, so building a Library before the timed loop keeps the
// writing out of the figure.
class Library {
 public:
  Library() {
    const std::string audio(64 * 1024, '\x55');
    for (int i = 0; i < kFileCount; ++i) {
      const std::string path = folder_.path() + "/track" + std::to_string(i) + ".mp3";
      // The stream closes at the end of each pass, so every file is complete before its path is
      // used.
      std::ofstream out(path, std::ios::binary);
      out << audio
          << Id3v1Trailer("Title " + std::to_string(i), "Artist", "Album", "2024", "Comment", 17);
      paths_.push_back(path);
    }
  }
  const std::vector<std::string>& paths() const { return paths_; }

 private:
  TempDir folder_;
  std::vector<std::string> paths_;
};

void BM_ReadId3v1Titles(benchmark::State& state) {
  const Library library;
  TTagId3v1 reader;
  for (auto _ : state) {
    for (const std::string& path : library.paths()) {
      reader.SetFileName(path);
      // A missing trailer turns the run into an error, so a quick failed read cannot pass as a
      // good time.
      if (!reader.HasTag()) state.SkipWithError("trailer not found");
      benchmark::DoNotOptimize(reader.Artist().size() + reader.SongName().size());
    }
  }
  // As a rate this is files per second: 5 iterations count as 5,000 files, divided by the measured
  // time.
  state.counters["files"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFileCount,
                                               benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadId3v1Titles)->Unit(benchmark::kMillisecond);

}  // namespace
