// Titles from ID3v1 trailers, as the playlist reads them: assign each file, ask HasTag, read
// artist and title. 1,000 files of 64 KiB, each ending in a trailer.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "TagId3v1.h"
#include "TempDir.h"

namespace {

// Measures how many files per second one TTagId3v1 object gets through when it is pointed at each
// path in turn. Library writes the files in its constructor, so that cost falls before the timed
// loop, which only walks the stored paths.
constexpr int kFileCount = 1000;

// Cuts or zero-pads to the exact width: "Title 7" becomes 7 characters and 23 zero bytes.
std::string field(const std::string& text, size_t width) {
  std::string bytes = text.substr(0, width);
  bytes.resize(width, '\0');
  return bytes;
}

class Library {
 public:
  Library() {
    const std::string audio(64 * 1024, '\x55');
    for (int i = 0; i < kFileCount; ++i) {
      const std::string path = folder_.path() + "/track" + std::to_string(i) + ".mp3";
      std::ofstream out(path, std::ios::binary);
      // The trailer must come last and be 128 bytes: 3 + 30 + 30 + 30 + 4 + 30 + 1.
      out << audio << "TAG" << field("Title " + std::to_string(i), 30) << field("Artist", 30)
          << field("Album", 30) << "2024" << field("Comment", 30) << char(17);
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
      if (!reader.HasTag()) state.SkipWithError("trailer not found");
      benchmark::DoNotOptimize(reader.Artist().size() + reader.SongName().size());
    }
  }
  // Total files divided by the measured time: 5 rounds in 2 seconds show as 2,500 per second.
  state.counters["files"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFileCount,
                                               benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadId3v1Titles)->Unit(benchmark::kMillisecond);

}  // namespace
