/*
 * Builds folders of MP3 files for the benchmarks, either as tagged copies or as hard links to one
 * file. The audio is encoded once, and each tagged file is its own ID3v2 tag followed by those
 * same bytes, so only the tags differ. Both builders stop and return false at the first file they
 * cannot make, leaving earlier ones in place.
 */
#include "MusicFolders.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "AudioFiles.h"
#include "Id3TagBuilder.h"
#include "TempDir.h"

namespace {

// Integer division gives 43, so 3 seconds become 129 buffers, a little under the full time.
constexpr int kBuffersPerSecond = 44100 / 1024;
constexpr size_t kTaggerPadding = 1024;

std::string numbered(const char* format, int number) {
  char name[32];
  std::snprintf(name, sizeof name, format, number);
  return name;
}

// Twelve tracks make an album: index 12 becomes "Title 13" on "Album 2" as track 1.
std::string tagOf(int index) {
  const std::string number = std::to_string(index + 1);
  return Id3TagBuilder()
      .add(latin1Frame("TIT2", "Title " + number))
      .add(latin1Frame("TPE1", "Artist " + number))
      .add(latin1Frame("TALB", "Album " + std::to_string(index / 12 + 1)))
      .add(latin1Frame("TRCK", std::to_string(index % 12 + 1)))
      .padding(kTaggerPadding)
      .build();
}

}  // namespace

std::string TaggedFile(const std::string& folder, int index) {
  return folder + "/" + numbered("%04d", index + 1) + " Title " + std::to_string(index + 1) +
         ".mp3";
}

bool MakeTaggedFolder(const std::string& folder, int count, int seconds) {
  std::filesystem::create_directories(folder);
  // The encoder's output goes to a separate folder, so the target receives only the numbered
  // tracks.
  const TempDir scratch;
  const std::string encoded = EncodeMp3File(scratch.file("audio.mp3"), seconds * kBuffersPerSecond);
  if (encoded.empty()) return false;
  const std::string audio = readFileBytes(encoded);
  for (int i = 0; i < count; ++i)
    if (!writeFileBytes(TaggedFile(folder, i), tagOf(i) + audio)) return false;
  return true;
}

bool MakeLinkedFolder(const std::string& folder, const std::string& source, int count) {
  std::filesystem::create_directories(folder);
  for (int i = 0; i < count; ++i) {
    const std::string name = folder + "/" + numbered("%05d", i + 1) + ".mp3";
    // A hard link fails across file systems and where the name already exists, so source and
    // folder must share a file system.
    if (link(source.c_str(), name.c_str()) != 0) return false;
  }
  return true;
}
