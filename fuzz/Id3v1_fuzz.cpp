// Arbitrary file contents through the ID3v1 reader: it must never fail, never read outside the
// trailer, and agree with itself on whether the file has one, read by path or from the open file.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "TagId3v1.h"
#include "base/Streams.h"

namespace {

// The one file each input is written to, removed when the fuzzer ends.
struct ScratchFile {
  ScratchFile() {
    const char* base = std::getenv("TMPDIR");
    path = std::string(base && *base ? base : "/tmp") + "/brindle-fuzz-XXXXXX";
    const int descriptor = mkstemp(path.data());
    if (descriptor < 0) std::abort();
    close(descriptor);
  }
  ~ScratchFile() { unlink(path.c_str()); }
  std::string path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static const ScratchFile scratch;
  const std::string& path = scratch.path;
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  TTagId3v1 tag;
  tag.SetFileName(path);
  const bool expected = size >= 128 && std::memcmp(data + size - 128, "TAG", 3) == 0;
  if (tag.HasTag() != expected) std::abort();
  if (tag.SongName().size() > 30 || tag.Artist().size() > 30 || tag.Album().size() > 30 ||
      tag.Comment().size() > 30 || tag.Year().size() > 4 || tag.Genre() > grNone) {
    std::abort();
  }
  if (!expected && (tag.Genre() != grNone || !tag.SongName().empty())) std::abort();

  // The file already open reads alike, wherever it stands.
  TTagId3v1 fromFile;
  const auto file = TFileStream::OpenRead(path);
  file->Seek(std::int64_t(size / 2), soBeginning);
  if (fromFile.ReadFromOpenFile(*file) != expected || fromFile.SongName() != tag.SongName() ||
      fromFile.Artist() != tag.Artist() || fromFile.Comment() != tag.Comment() ||
      fromFile.Genre() != tag.Genre()) {
    std::abort();
  }
  return 0;
}
