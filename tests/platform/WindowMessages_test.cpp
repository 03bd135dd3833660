#include "winapi/WindowMessages.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QTest>
#include <QWidget>
#include <atomic>
#include <filesystem>
#include <future>
#include <thread>
#include <vector>

#include "InstanceReceiver.h"
#include "ReceiverProcess.h"
#include "RuntimeDir.h"
#include "base/Exceptions.h"
#include "base/FileDescriptor.h"
#include "ui/MessageBox.h"
#include "ui/WindowClassRegistration.h"
#include "winapi/WindowClassSocket.h"
#include "winapi/WindowMessageCodec.h"

namespace {

constexpr int kWaitMs = 10000;

// A window of class "TestWindow" served by this test's own event loop; senders run on threads.
class WindowMessagesTest : public ::testing::Test {
 protected:
  HWND find() { return FindWindowExA(nullptr, nullptr, "TestWindow", nullptr); }

  // Runs call on another thread while this thread serves the window, and returns its result.
  template <typename Call>
  auto fromOtherThread(Call call) {
    auto result = std::async(std::launch::async, call);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        kWaitMs));
    return result.get();
  }

  RuntimeDir runtime_;
  QWidget window_;
  std::vector<TMessage> handled_;
  std::function<void(TMessage&)> onMessage_ = [](TMessage&) {};
  TWindowClassRegistration registration_{"TestWindow", &window_, [this](TMessage& message) {
                                           handled_.push_back(message);
                                           onMessage_(message);
                                         }};
};

// A raw connection to the window's socket, for bytes no sender would write.
class RawPeer {
 public:
  explicit RawPeer(const std::string& className) {
    sockaddr_un address;
    MakeSocketAddress(WindowClassPathsFor(className).Socket, address);
    fd_.reset(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    connected_ = connect(fd_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  bool connected() const { return connected_; }
  void write(const std::string& bytes) {
    ASSERT_EQ(send(fd_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
  }
  void finishWriting() { shutdown(fd_.get(), SHUT_WR); }
  // True once the window has closed the connection; what it sent before goes to received.
  bool closedByWindow(std::string& received) {
    pollfd ready{fd_.get(), POLLIN, 0};
    if (poll(&ready, 1, 0) <= 0) return false;
    char chunk[64];
    const ssize_t count = recv(fd_.get(), chunk, sizeof chunk, MSG_DONTWAIT);
    if (count > 0) received.append(chunk, size_t(count));
    return count <= 0;
  }

 private:
  FileDescriptor fd_;
  bool connected_ = false;
};

}  // namespace

// A message reaches the handler with its exact values, the sender waits until the handler has
// returned, and gets its result.
TEST_F(WindowMessagesTest, SendWaitsForTheHandlerAndGetsItsResult) {
  ASSERT_TRUE(registration_.Registered());
  HWND window = find();
  ASSERT_NE(window, nullptr);
  std::atomic<bool> returned{false};
  bool returnedDuringHandler = true;
  onMessage_ = [&](TMessage& message) {
    QTest::qWait(150);  // the sender must still be waiting after this
    returnedDuringHandler = returned;
    message.Result = -42;
  };
  const LRESULT result = fromOtherThread([&] {
    const LRESULT r = SendMessageA(window, 0x465, ~WPARAM(0), LPARAM(-3));
    returned = true;
    return r;
  });
  EXPECT_EQ(result, -42);
  EXPECT_FALSE(returnedDuringHandler);
  ASSERT_EQ(handled_.size(), 1u);
  EXPECT_EQ(handled_[0].Msg, 0x465u);
  EXPECT_EQ(handled_[0].WParam, ~WPARAM(0));
  EXPECT_EQ(handled_[0].LParam, -3);
}

// ShowWindow shows the hidden window in its normal state and reports whether it was visible;
// both requests are carried out by the registration, not the handler.
TEST_F(WindowMessagesTest, ShowAndForegroundAreCarriedOutOnTheWindow) {
  HWND window = find();
  ASSERT_NE(window, nullptr);
  window_.showMinimized();
  window_.hide();
  EXPECT_FALSE(fromOtherThread([&] { return ShowWindow(window, SW_SHOWNORMAL); }));
  EXPECT_TRUE(window_.isVisible());
  EXPECT_FALSE(window_.isMinimized());
  EXPECT_TRUE(fromOtherThread([&] { return ShowWindow(window, SW_SHOWNORMAL); }));
  EXPECT_TRUE(fromOtherThread([&] { return SetForegroundWindow(window); }));
  window_.hide();
  EXPECT_FALSE(fromOtherThread([&] { return ShowWindow(window, 0); }));
  EXPECT_FALSE(window_.isVisible());
  EXPECT_TRUE(handled_.empty());
}

// An exception from the handler is shown in the error box, and the sender is answered only after
// the box has been closed.
TEST_F(WindowMessagesTest, HandlerErrorShowsTheBoxBeforeTheReply) {
  HWND window = find();
  std::atomic<bool> returned{false};
  std::vector<std::string> boxes;
  bool returnedBeforeBox = true;
  SetMessageBoxHook([&](TMessageBoxKind, const std::string& text) {
    boxes.push_back(text);
    returnedBeforeBox = returned;
    return int(mrOk);
  });
  onMessage_ = [](TMessage& message) {
    message.Result = 5;
    throw EConvertError("'25:99' is not a valid time");
  };
  const LRESULT result = fromOtherThread([&] {
    const LRESULT r = SendMessageA(window, 0x465, 1, 2);
    returned = true;
    return r;
  });
  SetMessageBoxHook(nullptr);
  EXPECT_EQ(boxes, std::vector<std::string>{"'25:99' is not a valid time"});
  EXPECT_FALSE(returnedBeforeBox);
  EXPECT_EQ(result, 5);
  // The window goes on serving.
  onMessage_ = [](TMessage& message) { message.Result = 1; };
  EXPECT_EQ(fromOtherThread([&] { return SendMessageA(window, 1, 0, 0); }), 1);
}

// Bytes that are not one well-formed request are dropped with their connection, the handler never
// sees them, and the window serves a real sender meanwhile.
TEST_F(WindowMessagesTest, BadBytesAreDroppedWhileServingGoesOn) {
  const std::string good = EncodeWindowRequest({TWindowRequestKind::Message, 7, 8, 9});
  std::string unknownKind = good;
  unknownKind[4] = 9;
  struct Case {
    const char* what;
    std::string bytes;
    bool finish;  // the peer stops writing after the bytes
  };
  const Case cases[] = {
      {"wrong tag", "GET / HTTP/1.0\r\n\r\n", false},      {"unknown kind", unknownKind, false},
      {"oversized", good + std::string(4096, 'x'), false}, {"truncated", good.substr(0, 20), true},
      {"truncated and silent", good.substr(0, 20), false}, {"silent", "", false},
  };
  std::vector<std::unique_ptr<RawPeer>> peers;
  for (const Case& c : cases) {
    peers.push_back(std::make_unique<RawPeer>("TestWindow"));
    ASSERT_TRUE(peers.back()->connected()) << c.what;
    peers.back()->write(c.bytes);
    if (c.finish) peers.back()->finishWriting();
  }
  HWND window = find();
  EXPECT_EQ(fromOtherThread([&] { return SendMessageA(window, 1, 2, 3); }), 0);
  ASSERT_EQ(handled_.size(), 1u);
  EXPECT_EQ(handled_[0].Msg, 1u);
  for (size_t i = 0; i < peers.size(); ++i) {
    std::string received;
    EXPECT_TRUE(QTest::qWaitFor([&] { return peers[i]->closedByWindow(received); }, kWaitMs))
        << cases[i].what;
    EXPECT_EQ(received, "") << cases[i].what;
  }
  EXPECT_EQ(handled_.size(), 1u);
}

// Only one live registration per class; when it ends, its socket goes and the class can be taken.
TEST_F(WindowMessagesTest, OneRegistrationPerClass) {
  QWidget other;
  auto second = std::make_unique<TWindowClassRegistration>("TestWindow", &other, [](TMessage&) {});
  EXPECT_FALSE(second->Registered());
  auto third = std::make_unique<TWindowClassRegistration>("OtherWindow", &other, [](TMessage&) {});
  ASSERT_TRUE(third->Registered());
  HWND before = FindWindowExA(nullptr, nullptr, "OtherWindow", nullptr);
  ASSERT_NE(before, nullptr);
  third.reset();
  EXPECT_FALSE(std::filesystem::exists(WindowClassPathsFor("OtherWindow").Socket));
  EXPECT_EQ(FindWindowExA(nullptr, nullptr, "OtherWindow", nullptr), nullptr);
  third = std::make_unique<TWindowClassRegistration>("OtherWindow", &other,
                                                     [](TMessage& m) { m.Result = 1; });
  ASSERT_TRUE(third->Registered());
  // A handle stays bound to the window it found, not to the class.
  EXPECT_EQ(fromOtherThread([&] { return SendMessageA(before, 1, 0, 0); }), 0);
  HWND after = FindWindowExA(nullptr, nullptr, "OtherWindow", nullptr);
  EXPECT_NE(after, before);
  EXPECT_EQ(fromOtherThread([&] { return SendMessageA(after, 1, 0, 0); }), 1);
}

// Lookups this system does not serve find nothing, and unknown handles are not reached.
TEST_F(WindowMessagesTest, UnsupportedLookupsAndUnknownHandles) {
  HWND window = find();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(FindWindowExA(window, nullptr, "TestWindow", nullptr), nullptr);
  EXPECT_EQ(FindWindowExA(nullptr, window, "TestWindow", nullptr), nullptr);
  EXPECT_EQ(FindWindowExA(nullptr, nullptr, "TestWindow", "QM-Brindle"), nullptr);
  EXPECT_EQ(FindWindowExA(nullptr, nullptr, "NoSuchWindow", nullptr), nullptr);
  EXPECT_EQ(FindWindowExA(nullptr, nullptr, nullptr, nullptr), nullptr);
  HWND unknown = reinterpret_cast<HWND>(&window_);
  EXPECT_EQ(SendMessageA(unknown, 1, 0, 0), 0);
  EXPECT_FALSE(ShowWindow(unknown, SW_SHOWNORMAL));
  EXPECT_FALSE(SetForegroundWindow(nullptr));
}

// A class reserved before its window exists is found at once; what is sent meanwhile waits and is
// served by the registration that takes the reservation over.
TEST(WindowClassReservation, SendersWaitForTheRegistrationThatTakesItOver) {
  RuntimeDir runtime;
  ASSERT_TRUE(ReserveWindowClass("Reserved"));
  EXPECT_FALSE(ReserveWindowClass("Reserved"));
  HWND window = FindWindowExA(nullptr, nullptr, "Reserved", nullptr);
  ASSERT_NE(window, nullptr);
  auto sent = std::async(std::launch::async, [&] { return SendMessageA(window, 7, 41, 0); });
  EXPECT_EQ(sent.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  QWidget widget;
  TWindowClassRegistration registration("Reserved", &widget,
                                        [](TMessage& m) { m.Result = LRESULT(m.WParam + 1); });
  EXPECT_TRUE(registration.Registered());
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
      kWaitMs));
  EXPECT_EQ(sent.get(), 42);
}

// The socket a killed process leaves behind is no window.
TEST(WindowMessagesAcrossProcesses, StaleSocketIsNoWindow) {
  RuntimeDir runtime;
  ReceiverProcess receiver(runtime.path());
  ASSERT_TRUE(receiver.started());
  ASSERT_NE(FindWindowExA(nullptr, nullptr, "TfrmMain", nullptr), nullptr);
  receiver.kill();
  ASSERT_TRUE(std::filesystem::exists(WindowClassPathsFor("TfrmMain").Socket));
  EXPECT_EQ(FindWindowExA(nullptr, nullptr, "TfrmMain", nullptr), nullptr);
}

// A sender waiting for a window whose process dies gets 0 and goes on.
TEST(WindowMessagesAcrossProcesses, PeerDyingWhileHandling) {
  RuntimeDir runtime;
  ReceiverProcess receiver(runtime.path());
  ASSERT_TRUE(receiver.started());
  HWND window = FindWindowExA(nullptr, nullptr, "TfrmMain", nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(SendMessageA(window, 0x1234, 41, 0), 42);
  auto send =
      std::async(std::launch::async, [&] { return SendMessageA(window, kReceiverHang, 1, 0); });
  ASSERT_FALSE(receiver.linesUntil("hanging").empty());
  EXPECT_EQ(send.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  receiver.kill();
  ASSERT_EQ(send.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(send.get(), 0);
}
