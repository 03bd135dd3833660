#pragma once

// The bytes that travel over a window's socket. One connection carries one request from the
// sender and, once the window's user-interface thread has handled it, one reply.
//
// Request, 28 bytes, little-endian: "QMW1", u32 kind (1 show window, 2 bring to the foreground,
// 3 window message), u32 message number (the show command for kind 1), u64 wParam, i64 lParam.
// Reply, 12 bytes: "QMR1", i64 result.

#include <cstddef>
#include <string>

#include "winapi/WinTypes.h"

enum class TWindowRequestKind : std::uint32_t {
  ShowWindow = 1,
  SetForegroundWindow = 2,
  Message = 3
};

struct TWindowRequest {
  TWindowRequestKind Kind;
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
};

constexpr size_t kWindowRequestSize = 28;
constexpr size_t kWindowReplySize = 12;

std::string EncodeWindowRequest(const TWindowRequest& request);

enum class TDecodeStatus {
  Incomplete,  // a correct beginning of a request; more bytes are needed
  Invalid,     // not a request: wrong tag, unknown kind or more bytes than one request
  Complete,    // exactly one request
};

struct TDecodedRequest {
  TDecodeStatus Status;
  TWindowRequest Request;  // meaningful only when Status is Complete
};

// Decodes the bytes received so far on one connection. Never reads outside data[0..size).
TDecodedRequest DecodeWindowRequest(const char* data, size_t size);

std::string EncodeWindowReply(LRESULT result);

// The result of a reply of exactly kWindowReplySize bytes with the right tag; false otherwise.
bool DecodeWindowReply(const char* data, size_t size, LRESULT& result);
