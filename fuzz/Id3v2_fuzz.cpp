// Arbitrary file contents through the ID3v2 reader: it may raise only the errors its contract
// names, must never read outside the tag data, must keep its tables within bounds, and must leave
// no file in the temporary folder; the path and the file already open read alike.
#include <dirent.h>
#include <unistd.h>

#include <QImageReader>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "TagId3v2.h"
#include "base/Exceptions.h"
#include "base/Streams.h"

namespace {

class Probe : public TTagID3v2 {
 public:
  bool withinBounds() const {
    return EventTimingCount() >= 0 && EventTimingCount() <= EventTimingCapacity &&
           CDIdentifierLength() >= 0 && CDIdentifierLength() <= CDIdentifierCapacity;
  }
};

// A folder of the fuzzer's own holding the input file and, as $TMPDIR, the reader's temporary
// folder; removed when the fuzzer ends.
struct Scratch {
  Scratch() {
    const char* base = std::getenv("TMPDIR");
    folder = std::string(base && *base ? base : "/tmp") + "/brindle-fuzz-XXXXXX";
    if (!mkdtemp(folder.data())) std::abort();
    input = folder + "/input.mp3";
    temporary = folder + "/tmp";
    std::filesystem::create_directory(temporary);
    setenv("TMPDIR", temporary.c_str(), 1);
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::string folder;
  std::string input;
  std::string temporary;
};

bool folderEmpty(const std::string& path) {
  DIR* directory = opendir(path.c_str());
  if (!directory) return false;
  bool empty = true;
  while (const dirent* entry = readdir(directory)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
      empty = false;
    }
  }
  closedir(directory);
  return empty;
}

bool allowedError(const Exception& error) {
  const std::string& message = error.Message;
  if (dynamic_cast<const EConvertError*>(&error)) {
    const std::string suffix = "' is not a valid integer value";
    return message.size() > suffix.size() && message.front() == '\'' &&
           message.compare(message.size() - suffix.size(), suffix.size(), suffix) == 0;
  }
  return message == "Stream read error" || message == "Out of memory while expanding memory stream";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Qt loads its image plugins once; loading them here keeps that out of the leak checks.
  (void)QImageReader::supportedImageFormats();
  return 0;
}

// Runs one read and gives the message of the error it raised ("" for none); an error its contract
// does not name ends the fuzzer.
template <typename Read>
std::string errorOf(Read read) {
  try {
    read();
  } catch (const Exception& error) {
    if (!allowedError(error)) {
      std::fprintf(stderr, "unexpected error: %s\n", error.Message.c_str());
      std::abort();
    }
    return error.Message;
  }
  return {};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static const Scratch scratch;
  {
    std::ofstream out(scratch.input, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // The path and the file already open, left at its end, read alike.
  Probe byPath;
  const std::string pathError = errorOf([&] { byPath.SetFileName(scratch.input); });
  Probe byFile;
  const auto file = TFileStream::OpenRead(scratch.input);
  file->Seek(0, soEnd);
  const std::string fileError = errorOf([&] { byFile.ReadFromOpenFile(*file); });
  if (pathError != fileError || byPath.TagPresent() != byFile.TagPresent()) std::abort();

  const bool marker = size >= 3 && std::memcmp(data, "ID3", 3) == 0;
  for (const Probe* tag : {&byPath, &byFile}) {
    if (size >= 10 && tag->TagPresent() != marker) std::abort();
    if (!tag->withinBounds()) std::abort();
  }
  if (!folderEmpty(scratch.temporary)) std::abort();
  return 0;
}
