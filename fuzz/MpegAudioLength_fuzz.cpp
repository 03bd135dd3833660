// Arbitrary file contents through the MPEG frame reader that measures MP3 lengths: it must never
// fail, and a length it gives is never negative. Each input is also read as the start of a 2 GB
// stream of zero bytes (a sparse file), of which the reader may read only a few megabytes.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "SparseStream.h"
#include "media/MpegAudioLength.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  SparseStream exact(bytes, std::int64_t(size));
  const std::optional<int> measured = MpegAudioLengthMs(exact);
  if (measured && *measured < 0) std::abort();

  SparseStream sparse(bytes, std::int64_t(2) << 30);
  const std::optional<int> padded = MpegAudioLengthMs(sparse);
  if (padded && *padded < 0) std::abort();
  if (sparse.bytesRead > (std::int64_t(70) << 20)) std::abort();
  return 0;
}
