#include "winapi/WindowMessageCodec.h"

#include <gtest/gtest.h>

namespace {
const TWindowRequest kMessage{TWindowRequestKind::Message, 0x465, 15, 0xC001};
}

// A request survives encoding and decoding with every field, negative and 64-bit values included.
TEST(WindowMessageCodec, RequestRoundTrip) {
  const TWindowRequest requests[] = {
      kMessage,
      {TWindowRequestKind::ShowWindow, SW_SHOWNORMAL, 0, 0},
      {TWindowRequestKind::SetForegroundWindow, 0, 0, 0},
      {TWindowRequestKind::Message, 0xFFFFFFFFu, ~WPARAM(0), LPARAM(-2)},
  };
  for (const TWindowRequest& request : requests) {
    const std::string bytes = EncodeWindowRequest(request);
    ASSERT_EQ(bytes.size(), kWindowRequestSize);
    const TDecodedRequest decoded = DecodeWindowRequest(bytes.data(), bytes.size());
    ASSERT_EQ(decoded.Status, TDecodeStatus::Complete);
    EXPECT_EQ(decoded.Request.Kind, request.Kind);
    EXPECT_EQ(decoded.Request.Msg, request.Msg);
    EXPECT_EQ(decoded.Request.WParam, request.WParam);
    EXPECT_EQ(decoded.Request.LParam, request.LParam);
  }
}

// Every proper beginning of a request asks for more bytes; one byte more than a request is invalid.
TEST(WindowMessageCodec, PrefixesAreIncompleteAndExtraBytesInvalid) {
  const std::string bytes = EncodeWindowRequest(kMessage);
  for (size_t size = 0; size < bytes.size(); ++size)
    EXPECT_EQ(DecodeWindowRequest(bytes.data(), size).Status, TDecodeStatus::Incomplete) << size;
  const std::string longer = bytes + "x";
  EXPECT_EQ(DecodeWindowRequest(longer.data(), longer.size()).Status, TDecodeStatus::Invalid);
}

// A wrong tag or an unknown kind is invalid as soon as the bytes that show it have arrived.
TEST(WindowMessageCodec, WrongTagOrKindIsInvalidEarly) {
  struct Case {
    size_t offset;
    char value;
    size_t invalidFrom;
  };
  const Case cases[] = {{0, 'X', 1}, {3, '2', 4}, {4, 0, 8}, {4, 4, 8}, {7, 1, 8}};
  for (const Case& c : cases) {
    std::string bytes = EncodeWindowRequest(kMessage);
    bytes[c.offset] = c.value;
    EXPECT_EQ(DecodeWindowRequest(bytes.data(), c.invalidFrom - 1).Status,
              TDecodeStatus::Incomplete)
        << c.offset;
    for (size_t size = c.invalidFrom; size <= bytes.size(); ++size)
      EXPECT_EQ(DecodeWindowRequest(bytes.data(), size).Status, TDecodeStatus::Invalid)
          << c.offset << " " << size;
  }
}

// A reply decodes only at its exact size and with its own tag.
TEST(WindowMessageCodec, Reply) {
  const std::string reply = EncodeWindowReply(-7);
  LRESULT result = 0;
  ASSERT_TRUE(DecodeWindowReply(reply.data(), reply.size(), result));
  EXPECT_EQ(result, -7);
  EXPECT_FALSE(DecodeWindowReply(reply.data(), reply.size() - 1, result));
  const std::string request = EncodeWindowRequest(kMessage);
  EXPECT_FALSE(DecodeWindowReply(request.data(), kWindowReplySize, result));
}
