#include "winapi/WindowMessageCodec.h"

#include <algorithm>
#include <cstring>

#include "base/ByteOrder.h"

namespace {

constexpr char kRequestTag[4] = {'Q', 'M', 'W', '1'};
constexpr char kReplyTag[4] = {'Q', 'M', 'R', '1'};

bool isKnownKind(std::uint64_t kind) {
  return kind == std::uint32_t(TWindowRequestKind::ShowWindow) ||
         kind == std::uint32_t(TWindowRequestKind::SetForegroundWindow) ||
         kind == std::uint32_t(TWindowRequestKind::Message);
}

}  // namespace

std::string EncodeWindowRequest(const TWindowRequest& request) {
  std::string bytes(kRequestTag, sizeof kRequestTag);
  AppendLittleEndian(bytes, static_cast<std::uint32_t>(request.Kind), 4);
  AppendLittleEndian(bytes, request.Msg, 4);
  AppendLittleEndian(bytes, request.WParam, 8);
  AppendLittleEndian(bytes, static_cast<std::uint64_t>(request.LParam), 8);
  return bytes;
}

TDecodedRequest DecodeWindowRequest(const char* data, size_t size) {
  TDecodedRequest decoded{TDecodeStatus::Invalid, {}};
  if (size > kWindowRequestSize) return decoded;
  if (size > 0 && std::memcmp(data, kRequestTag, std::min(size, sizeof kRequestTag)) != 0)
    return decoded;
  if (size >= 8 && !isKnownKind(ReadLittleEndian<std::uint32_t>(data + 4))) return decoded;
  if (size < kWindowRequestSize) {
    decoded.Status = TDecodeStatus::Incomplete;
    return decoded;
  }
  decoded.Status = TDecodeStatus::Complete;
  decoded.Request.Kind = static_cast<TWindowRequestKind>(ReadLittleEndian<std::uint32_t>(data + 4));
  decoded.Request.Msg = ReadLittleEndian<std::uint32_t>(data + 8);
  decoded.Request.WParam = static_cast<WPARAM>(ReadLittleEndian<std::uint64_t>(data + 12));
  decoded.Request.LParam = static_cast<LPARAM>(ReadLittleEndian<std::uint64_t>(data + 20));
  return decoded;
}

std::string EncodeWindowReply(LRESULT result) {
  std::string bytes(kReplyTag, sizeof kReplyTag);
  AppendLittleEndian(bytes, static_cast<std::uint64_t>(result), 8);
  return bytes;
}

bool DecodeWindowReply(const char* data, size_t size, LRESULT& result) {
  if (size != kWindowReplySize || std::memcmp(data, kReplyTag, sizeof kReplyTag) != 0) return false;
  result = static_cast<LRESULT>(ReadLittleEndian<std::uint64_t>(data + 4));
  return true;
}
