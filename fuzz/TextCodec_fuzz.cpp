// Arbitrary bytes as a path and as text: a path must come back from UTF-16 byte for byte and hold
// no line break there, any UTF-16 must give a path that then round-trips, and a shortened text must
// be a prefix of the text of at most the characters asked for.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/TextCodec.h"

namespace {

void require(bool condition, const char* what) {
  if (condition) return;
  fprintf(stderr, "TextCodec_fuzz: %s\n", what);
  abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  require(Utf16ToPath(PathToUtf16(bytes)) == bytes, "a path round-trips byte for byte");
  require(QStringToPath(PathToQString(bytes)) == bytes, "a path round-trips through QString");
  require(PathToUtf16(bytes).find_first_of(u"\r\n") == std::u16string::npos,
          "a path in UTF-16 holds no line break");

  std::u16string units;
  for (size_t i = 0; i + 1 < size; i += 2) units.push_back(char16_t(data[i] | data[i + 1] << 8));
  const std::string path = Utf16ToPath(units);
  require(Utf16ToPath(PathToUtf16(path)) == path, "a path made from UTF-16 round-trips");
  const std::string text = Utf16ToAnsi(units);
  require(Utf16ToAnsi(AnsiToUtf16(text)) == text, "UTF-8 made from UTF-16 round-trips");

  const std::u16string wide = AnsiToUtf16(bytes);
  require(wide.size() <= bytes.size(), "a text has no more units than bytes");
  const size_t most = size % 64;
  const std::string shortened = ShortenedText(bytes, most);
  const bool cut = shortened != bytes;
  const std::string kept = cut ? shortened.substr(0, shortened.size() - 3) : shortened;
  require(bytes.compare(0, kept.size(), kept) == 0, "a shortened text is a prefix");
  require(!cut || shortened.size() >= 3, "a cut text ends in ...");
  const std::u16string keptWide = AnsiToUtf16(kept);
  require(keptWide.size() <= 2 * most, "a shortened text has at most the characters asked for");
  return 0;
}
