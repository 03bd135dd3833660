#include "winapi/WindowMessageCodec.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kRequestTag[4] = {'Q', 'M', 'W', '1'};
constexpr char kReplyTag[4] = {'Q', 'M', 'R', '1'};

void append(std::string& bytes, std::uint64_t value, size_t count) {
  for (size_t i = 0; i < count; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint64_t readLittleEndian(const char* data, size_t count) {
  std::uint64_t value = 0;
  for (size_t i = 0; i < count; ++i)
    value |= std::uint64_t(static_cast<unsigned char>(data[i])) << (8 * i);
  return value;
}

bool isKnownKind(std::uint64_t kind) {
  return kind == std::uint32_t(TWindowRequestKind::ShowWindow) ||
         kind == std::uint32_t(TWindowRequestKind::SetForegroundWindow) ||
         kind == std::uint32_t(TWindowRequestKind::Message);
}

}  // namespace

std::string EncodeWindowRequest(const TWindowRequest& request) {
  std::string bytes(kRequestTag, sizeof kRequestTag);
  append(bytes, static_cast<std::uint32_t>(request.Kind), 4);
  append(bytes, request.Msg, 4);
  append(bytes, request.WParam, 8);
  append(bytes, static_cast<std::uint64_t>(request.LParam), 8);
  return bytes;
}

TDecodedRequest DecodeWindowRequest(const char* data, size_t size) {
  TDecodedRequest decoded{TDecodeStatus::Invalid, {}};
  if (size > kWindowRequestSize) return decoded;
  if (size > 0 && std::memcmp(data, kRequestTag, std::min(size, sizeof kRequestTag)) != 0)
    return decoded;
  if (size >= 8 && !isKnownKind(readLittleEndian(data + 4, 4))) return decoded;
  if (size < kWindowRequestSize) {
    decoded.Status = TDecodeStatus::Incomplete;
    return decoded;
  }
  decoded.Status = TDecodeStatus::Complete;
  decoded.Request.Kind = static_cast<TWindowRequestKind>(readLittleEndian(data + 4, 4));
  decoded.Request.Msg = static_cast<UINT>(readLittleEndian(data + 8, 4));
  decoded.Request.WParam = static_cast<WPARAM>(readLittleEndian(data + 12, 8));
  decoded.Request.LParam = static_cast<LPARAM>(readLittleEndian(data + 20, 8));
  return decoded;
}

std::string EncodeWindowReply(LRESULT result) {
  std::string bytes(kReplyTag, sizeof kReplyTag);
  append(bytes, static_cast<std::uint64_t>(result), 8);
  return bytes;
}

bool DecodeWindowReply(const char* data, size_t size, LRESULT& result) {
  if (size != kWindowReplySize || std::memcmp(data, kReplyTag, sizeof kReplyTag) != 0) return false;
  result = static_cast<LRESULT>(readLittleEndian(data + 4, 8));
  return true;
}
