// Title and artist from ID3v2.3 tags, as the playlist reads them, side by side with TagLib on the
// same 1,000 files: one set with title and artist only, one with a 100 KB JPEG front cover too.
// Our reader is one object given each path in turn, as the player keeps it. TagLib reads the tag
// two ways: through its ID3v2 tag class alone (the same work as ours: only the ID3v2 tag at the
// file's start), and through its MPEG file class with audio properties off (which also looks for
// ID3v1 and APE tags at the end).
#include <benchmark/benchmark.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tfile.h>

#include <QBuffer>
#include <QImage>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "TagId3v2.h"
#include "TempDir.h"

namespace {

constexpr int kFileCount = 1000;
constexpr int kCoverSize = 100 * 1024;

std::string synchsafe(std::uint32_t value) {
  return {char((value >> 21) & 0x7F), char((value >> 14) & 0x7F), char((value >> 7) & 0x7F),
          char(value & 0x7F)};
}

std::string frame(const std::string& id, const std::string& content) {
  const auto size = static_cast<std::uint32_t>(content.size());
  return id + std::string{char(size >> 24), char(size >> 16), char(size >> 8), char(size)} +
         std::string(2, '\0') + content;
}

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

class Library {
 public:
  explicit Library(bool withCover) {
    const std::string cover = withCover ? coverJpeg() : std::string();
    const std::string audio(16 * 1024, '\x55');
    for (int i = 0; i < kFileCount; ++i) {
      std::string body = frame("TIT2", std::string(1, '\0') + "Title " + std::to_string(i)) +
                         frame("TPE1", std::string(1, '\0') + "Artist " + std::to_string(i));
      if (withCover) {
        body += frame("APIC", std::string(1, '\0') + "image/jpeg" + std::string(1, '\0') + "\x03" +
                                  "Front" + std::string(1, '\0') + cover);
      }
      const std::string path = folder_.path() + "/track" + std::to_string(i) + ".mp3";
      std::ofstream out(path, std::ios::binary);
      out << "ID3" << char(3) << char(0) << char(0)
          << synchsafe(static_cast<std::uint32_t>(body.size())) << body << audio;
      paths_.push_back(path);
    }
  }
  const std::vector<std::string>& paths() const { return paths_; }

 private:
  TempDir folder_;
  std::vector<std::string> paths_;
};

const Library& library(bool withCover) {
  static const Library plain(false);
  static const Library covered(true);
  return withCover ? covered : plain;
}

void countFiles(benchmark::State& state) {
  state.counters["files"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFileCount,
                                               benchmark::Counter::kIsRate);
}

void BM_TTagID3v2(benchmark::State& state) {
  const Library& files = library(state.range(0) != 0);
  TTagID3v2 reader;
  for (auto _ : state) {
    for (const std::string& path : files.paths()) {
      reader.SetFileName(path);
      const TStringList& performers = reader.Texts().Performers();
      if (performers.Count() == 0) state.SkipWithError("artist not found");
      benchmark::DoNotOptimize(reader.Texts().ContentDescription().size() +
                               performers.Strings(0).size());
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
  const Library& files = library(state.range(0) != 0);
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
  const Library& files = library(state.range(0) != 0);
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

// Argument 0: title and artist only; 1: with the 100 KB cover as well.
BENCHMARK(BM_TTagID3v2)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TagLibId3v2Tag)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TagLibMpegFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
