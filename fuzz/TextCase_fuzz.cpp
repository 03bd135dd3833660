// The case-insensitive matcher over titles from tags and playlist files: any bytes, as text and as
// title. Lower-casing writes into buffers sized ahead, so the sanitizers watch every write; a
// title matches as UTF-16 exactly as its 8-bit form does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/TextCase.h"
#include "base/TextCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string text = bytes.substr(0, data[0] % (bytes.size() + 1));
  const std::string title = bytes.substr(text.size());
  TCaseInsensitiveText wanted(text);
  const bool prefix = wanted.IsPrefixOf(title);
  const bool occurs = wanted.OccursIn(title);
  if (prefix && !occurs) std::abort();
  if (wanted.IsPrefixOf(text) != true || !wanted.OccursIn(text)) std::abort();
  const QString wide = AnsiToQString(title);
  if (QStringToAnsi(wide) == title) {  // UTF-8 text, which a grid cell gives back as it is
    if (wanted.IsPrefixOf(wide) != prefix || wanted.OccursIn(wide) != occurs) std::abort();
  }
  return 0;
}
