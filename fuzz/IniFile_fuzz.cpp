// Arbitrary bytes as the settings file: every read kind over a few names must return without
// harm, and a write followed by reads must give back what was written and leave every other key
// as it was.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "base/Exceptions.h"
#include "base/IniFile.h"

namespace {

const char* const kSections[] = {"Brindle", "wake", "Playlist", ""};
const char* const kKeys[] = {"SoT", "Time", "LastPL", "option", ""};

// A folder of its own, removed when the run ends.
struct Folder {
  Folder() {
    // Every write is flushed to the disk; memory-backed /dev/shm keeps the runs fast.
    const char* base = getenv("TMPDIR");
    const std::string parent = base && *base                   ? base
                               : access("/dev/shm", W_OK) == 0 ? "/dev/shm"
                                                               : "/tmp";
    path = parent + "/brindle-ini-fuzz-XXXXXX";
    if (!mkdtemp(path.data())) abort();
  }
  ~Folder() {
    unlink((path + "/qmbr.ini").c_str());
    rmdir(path.c_str());
  }
  std::string path;
};

const std::string& settingsPath() {
  static const Folder folder;
  static const std::string path = folder.path + "/qmbr.ini";
  return path;
}

void require(bool condition, const char* what) {
  if (condition) return;
  fprintf(stderr, "IniFile_fuzz: %s\n", what);
  abort();
}

// Every read kind of one key; the text read is the result.
std::string readAll(const TIniFile& ini, const char* section, const char* key) {
  ini.ReadInteger(section, key, 7);
  ini.ReadBool(section, key, true);
  try {
    ini.ReadTime(section, key, 0.5);
  } catch (const EConvertError&) {
  }
  return ini.ReadString(section, key, "\x01missing");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string& path = settingsPath();
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

  TIniFile ini(path);
  std::string before[4][5];
  for (int s = 0; s < 4; ++s)
    for (int k = 0; k < 5; ++k) before[s][k] = readAll(ini, kSections[s], kKeys[k]);

  const int s = static_cast<int>(size % 4), k = static_cast<int>(size / 4 % 5);
  const std::string value = bytes.substr(size / 2);
  ini.WriteString(kSections[s], kKeys[k], value);
  const std::string expected = value.substr(0, value.find_first_of("\r\n"));
  require(ini.ReadString(kSections[s], kKeys[k], "") == expected, "same object reads the write");
  const TIniFile reread(path);
  for (int os = 0; os < 4; ++os)
    for (int ok = 0; ok < 5; ++ok) {
      const std::string now = readAll(reread, kSections[os], kKeys[ok]);
      require(os == s && ok == k ? now == expected : now == before[os][ok],
              "a fresh object reads the write and every other key unchanged");
    }

  const int number = static_cast<int>(size * 2654435761u);
  ini.WriteInteger(kSections[s], kKeys[k], number);
  require(TIniFile(path).ReadInteger(kSections[s], kKeys[k], 0) == number, "integer round trip");
  const TDateTime time = static_cast<double>(size * 7919 % 86400) / 86400;
  ini.WriteTime(kSections[s], kKeys[k], time);
  require(TIniFile(path).ReadTime(kSections[s], kKeys[k], -1) == time, "time round trip");
  return 0;
}
