// The decoder of what arrives on a window's socket from another process: any bytes, fed whole and
// in every prefix the socket might deliver first.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "winapi/WindowMessageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  const TDecodedRequest whole = DecodeWindowRequest(bytes, size);
  if (whole.Status == TDecodeStatus::Complete) {
    // A request decodes only from exactly its own encoding.
    if (EncodeWindowRequest(whole.Request) != std::string(bytes, size)) std::abort();
  }
  // Once a prefix is invalid, no longer prefix may be anything else.
  bool invalid = false;
  for (std::size_t length = 0; length <= size && length <= kWindowRequestSize + 1; ++length) {
    const TDecodeStatus status = DecodeWindowRequest(bytes, length).Status;
    if (invalid && status != TDecodeStatus::Invalid) std::abort();
    invalid = status == TDecodeStatus::Invalid;
  }
  LRESULT result;
  if (DecodeWindowReply(bytes, size, result) &&
      EncodeWindowReply(result) != std::string(bytes, size))
    std::abort();
  return 0;
}
