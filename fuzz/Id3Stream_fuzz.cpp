// Arbitrary tag bytes and arbitrary frame windows through every field reader of the tag stream:
// no reader may read outside the data, and each must consume no more than the window holds.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "TagId3v2Stream.h"
#include "base/Exceptions.h"

namespace {

// The folder for the files SaveRestToNewFile writes, removed when the fuzzer ends.
struct ScratchFolder {
  ScratchFolder() {
    const char* base = std::getenv("TMPDIR");
    // mkdtemp replaces the six X in place, so path then holds the name of the folder made.
    path = std::string(base && *base ? base : "/tmp") + "/brindle-fuzz-XXXXXX";
    if (!mkdtemp(path.data())) std::abort();
  }
  // rmdir removes only an empty folder, so each file written here must be unlinked by the step
  // that made it.
  ~ScratchFolder() { rmdir(path.c_str()); }
  std::string path;
};

void check(bool condition) {
  if (!condition) std::abort();
}

// Runs one field reader and checks that what it consumed fits what the window held.
void readField(TTagID3Stream& stream, int which, const std::string& folder) {
  // Both are taken before the read, which moves the position and so changes what is left.
  const std::int64_t before = stream.Position();
  const std::int64_t left = stream.BytesTillEndOfFrame();
  std::int64_t consumed = 0;
  std::string text, second;
  std::u16string wide, wideSecond;
  std::uint32_t number = 0;
  TDateTime date = 0;
  switch (which) {
    case 0:
      // This reader gives a flag, not a count: true must have moved exactly one byte, while for
      // false the move itself is taken as the count.
      consumed = stream.ReadIsUnicode() ? 1 : stream.Position() - before;
      break;
    case 1:
      consumed = stream.ReadLanguage(text);
      check(text.size() == static_cast<size_t>(consumed));
      break;
    case 2:
      consumed = stream.ReadNumber(number);
      check(consumed == 0 || consumed == 4);
      break;
    case 3:
      consumed = stream.ReadAnsiString(text);
      check(text.size() <= static_cast<size_t>(consumed));
      break;
    case 4:
      consumed = stream.ReadAnsiPair(text, second);
      break;
    case 5:
      consumed = stream.ReadUnicodeString(wide);
      // Each UTF-16 unit takes two bytes, so 3 units need at least 6 consumed.
      check(wide.size() * 2 <= static_cast<size_t>(consumed));
      break;
    case 6:
      consumed = stream.ReadUnicodePair(wide, wideSecond);
      break;
    case 7:
      consumed = stream.ReadDate(date);
      check(consumed == 0 || consumed == 8);
      break;
    case 8: {
      const std::string path = folder + "/rest";
      check(stream.SaveRestToNewFile(path));
      // The file exists by now, so a second save to the same path must be refused. consumed stays
      // 0, so the check below also demands that saving leaves the position where it was.
      check(!stream.SaveRestToNewFile(path));
      unlink(path.c_str());
      break;
    }
    default:
      stream.SkipToEndOfFrame();
      return;
  }
  check(stream.Position() - before == consumed);
  // left can be zero or negative, and then only a read that consumed nothing passes.
  check(consumed >= 0 && (consumed == 0 || consumed <= left));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static const ScratchFolder scratch;
  const std::string& folder = scratch.path;
  FuzzedDataProvider input(data, size);
  const int steps = input.ConsumeIntegralInRange(1, 16);
  std::string script;
  for (int i = 0; i < steps; ++i)
    script.push_back(static_cast<char>(input.ConsumeIntegral<std::uint8_t>()));
  std::int32_t windows[4];
  // Negative, empty and overlong windows are all wanted: the range goes below zero and can exceed
  // the tag's size.
  for (std::int32_t& window : windows) window = input.ConsumeIntegralInRange(-8, 300);
  const std::string tag = input.ConsumeRemainingBytesAsString();

  TTagID3Stream stream;
  stream.WriteBuffer(tag.data(), static_cast<std::int64_t>(tag.size()));
  // Writing left the position at the end; the script starts from the first byte.
  stream.SetPosition(0);
  for (const char step : script) {
    const auto byte = static_cast<std::uint8_t>(step);
    try {
      // The top three bits choose the action and values 3 to 7 all run a reader: 100 >> 5 is 3,
      // and 100 % 10 picks reader 0.
      switch (byte >> 5) {
        case 0:
          stream.BeginReadFrame(windows[byte & 3]);
          break;
        case 1:
          stream.EndReadFrame();
          break;
        case 2:
          // Gives positions -4 to 27, so seeks before the start are tried too.
          stream.SetPosition(static_cast<std::int64_t>(byte & 31) - 4);
          break;
        default:
          readField(stream, byte % 10, folder);
          break;
      }
    } catch (const Exception& error) {
      const std::string message = error.Message;
      // Beginning or ending a frame out of turn may raise these two errors; the script then goes
      // on with its next step.
      check(message == "Already reading frame" || message == "Not reading frame");
    }
  }

  TStringList list;
  check(SplitSlashList(tag, &list) == list.Count());
  if (tag.size() >= 4) {
    std::uint32_t value;
    __builtin_memcpy(&value, tag.data(), 4);
    SynchsafeToInt(value);
    // Four bytes of seven bits each give at most 2^28 - 1.
    check(value <= 268435455);
  }
  return 0;
}
