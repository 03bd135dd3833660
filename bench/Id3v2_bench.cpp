// Title and artist from ID3v2.3 tags, as the playlist reads them, side by side with TagLib on the
// same 1,000 files: one set with title and artist only, one with a 100 KB JPEG front cover too, and
// one with that cover in an unsynchronised tag. Our reader is one object given each path in turn,
// as the player keeps it. TagLib reads the tag two ways: through its ID3v2 tag class alone (the
// same work as ours: only the ID3v2 tag at the file's start), and through its MPEG file class with
// audio properties off (which also looks for ID3v1 and APE tags at the end).
//
// Our reader passes every picture through a file in the temporary folder; the label names that
// folder. Where the environment names no session runtime folder, the benchmark makes one on a
// memory file system, as a desktop login does, so that the figure is the one users see.
#include <benchmark/benchmark.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tfile.h>

#include <QBuffer>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "Id3TagBuilder.h"
#include "TagId3v2.h"
#include "TempDir.h"
#include "base/FileUtils.h"
#include "base/Streams.h"
#include "base/TempFiles.h"

namespace {

constexpr int kFileCount = 1000;
constexpr int kCoverSize = 100 * 1024;

// A real JPEG of noise, grown until it takes at least 100 KB.
std::string coverJpeg() {
  std::mt19937 random(7);
  for (int side = 64;; side += 16) {
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) image.setPixel(x, y, random());
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    if (bytes.size() >= kCoverSize) return bytes.toStdString();
  }
}

// The kinds of file set, the benchmarks' argument.
enum Files { fsPlain, fsCover, fsUnsynchronisedCover };

class Library {
 public:
  explicit Library(Files kind) {
    const std::string cover = kind == fsPlain ? std::string() : coverJpeg();
    const std::string audio(16 * 1024, '\x55');
    for (int i = 0; i < kFileCount; ++i) {
      Id3TagBuilder tag;
      tag.add(latin1Frame("TIT2", "Title " + std::to_string(i)))
          .add(latin1Frame("TPE1", "Artist " + std::to_string(i)));
      if (kind != fsPlain) {
        tag.add(frame("APIC", std::string(1, '\0') + "image/jpeg" + std::string(1, '\0') + "\x03" +
                                  "Front" + std::string(1, '\0') + cover));
      }
      if (kind == fsUnsynchronisedCover) tag.unsynchronise();
      const std::string path = folder_.path() + "/track" + std::to_string(i) + ".mp3";
      std::ofstream out(path, std::ios::binary);
      out << tag.build() << audio;
      paths_.push_back(path);
    }
  }
  const std::vector<std::string>& paths() const { return paths_; }

 private:
  TempDir folder_;
  std::vector<std::string> paths_;
};

// Each set is made the first time a benchmark asks for it.
const Library& library(std::int64_t kind) {
  if (kind == fsPlain) {
    static const Library plain(fsPlain);
    return plain;
  }
  if (kind == fsCover) {
    static const Library covered(fsCover);
    return covered;
  }
  static const Library unsynchronised(fsUnsynchronisedCover);
  return unsynchronised;
}

// A session runtime folder: private, on a memory file system, gone with the program.
class SessionRuntimeFolder {
 public:
  SessionRuntimeFolder() {
    if (std::getenv("XDG_RUNTIME_DIR") || !std::filesystem::is_directory("/dev/shm")) return;
    std::string pattern = "/dev/shm/brindle-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) return;
    path_ = pattern;
    setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
  }
  ~SessionRuntimeFolder() {
    if (path_.empty()) return;
    unsetenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

 private:
  std::string path_;
};

const SessionRuntimeFolder sessionRuntimeFolder;

void countFiles(benchmark::State& state) {
  state.counters["files"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFileCount,
                                               benchmark::Counter::kIsRate);
}

void BM_TTagID3v2(benchmark::State& state) {
  const Library& files = library(state.range(0));
  state.SetLabel("pictures through " + GetTempPathA());
  TTagID3v2 reader;
  for (auto _ : state) {
    for (const std::string& path : files.paths()) {
      reader.SetFileName(path);
      const TStringList& performers = reader.Texts().Performers();
      if (performers.Count() == 0) state.SkipWithError("artist not found");
      if (state.range(0) != fsPlain && reader.Images().Pictures().CoverFront().Empty()) {
        state.SkipWithError("cover not loaded");
      }
      benchmark::DoNotOptimize(reader.Texts().ContentDescription().size() +
                               performers.Strings(0).size());
    }
  }
  countFiles(state);
}

// The part of a cover read that passing the picture through a temporary file costs whoever reads
// it: the system's unique name, the picture file written with the 100 KB cover, both files
// deleted; 1,000 times. The rest of our reader's figure is the tag itself and the picture load.
void BM_PictureFileAlone(benchmark::State& state) {
  const std::string cover = coverJpeg();
  state.SetLabel("through " + GetTempPathA());
  for (auto _ : state) {
    for (int i = 0; i < kFileCount; ++i) {
      const std::string name = GetTempFileNameA(GetTempPathA(), "TagID3Pic");
      if (name.empty()) {
        state.SkipWithError("no temporary name");
        return;
      }
      const std::string pictureFile = ChangeFileExt(name, ".jpg");
      if (const auto file = TFileStream::CreateNew(pictureFile)) {
        file->WriteBuffer(cover.data(), std::int64_t(cover.size()));
      }
      DeleteFile(pictureFile);
      DeleteFile(name);
    }
  }
  countFiles(state);
}

// A TagLib file that reads nothing by itself, so that its ID3v2 tag class alone reads the tag.
class PlainFile : public TagLib::File {
 public:
  explicit PlainFile(TagLib::FileName name) : TagLib::File(name) {}
  TagLib::Tag* tag() const override { return nullptr; }
  TagLib::AudioProperties* audioProperties() const override { return nullptr; }
  bool save() override { return false; }
};

void BM_TagLibId3v2Tag(benchmark::State& state) {
  const Library& files = library(state.range(0));
  for (auto _ : state) {
    for (const std::string& path : files.paths()) {
      PlainFile file(path.c_str());
      const TagLib::ID3v2::Tag tag(&file, 0);
      const TagLib::String title = tag.title();
      const TagLib::String artist = tag.artist();
      if (artist.isEmpty()) state.SkipWithError("artist not found");
      benchmark::DoNotOptimize(title.to8Bit(true).size() + artist.to8Bit(true).size());
    }
  }
  countFiles(state);
}

void BM_TagLibMpegFile(benchmark::State& state) {
  const Library& files = library(state.range(0));
  for (auto _ : state) {
    for (const std::string& path : files.paths()) {
      TagLib::MPEG::File file(path.c_str(), false);
      const TagLib::ID3v2::Tag* tag = file.ID3v2Tag();
      if (!tag || tag->artist().isEmpty()) state.SkipWithError("artist not found");
      benchmark::DoNotOptimize(tag->title().to8Bit(true).size() +
                               tag->artist().to8Bit(true).size());
    }
  }
  countFiles(state);
}

// Argument 0: title and artist only; 1: with the 100 KB cover as well; 2: the same, unsynchronised.
BENCHMARK(BM_TTagID3v2)->DenseRange(fsPlain, fsUnsynchronisedCover)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureFileAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TagLibId3v2Tag)
    ->DenseRange(fsPlain, fsUnsynchronisedCover)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TagLibMpegFile)
    ->DenseRange(fsPlain, fsUnsynchronisedCover)
    ->Unit(benchmark::kMillisecond);

}  // namespace
