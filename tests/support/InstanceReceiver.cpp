// A stand-in for a running first instance: holds the mutex, registers a main-window class and
// reports what it is sent (see InstanceReceiver.h).
#include "InstanceReceiver.h"

#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ui/WindowClassRegistration.h"
#include "winapi/GlobalAtoms.h"
#include "winapi/LastError.h"
#include "winapi/NamedMutex.h"

namespace {

constexpr UINT kHandOver = WM_USER + 101;
constexpr WPARAM kMaxTextLength = 4096;
constexpr int kLateWindowMs = 1000;

// Flushes after each line, because output to a pipe is otherwise held back in a buffer and a
// process waiting for "ready" would not see it.
void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const bool mutexOnly = argc > 1 && std::strcmp(argv[1], "--mutex-only") == 0;
  const bool lateWindow = argc > 1 && std::strcmp(argv[1], "--late-window") == 0;

  HANDLE mutex = CreateMutexA(nullptr, TRUE, "QM-Brindle");
  // The last error is read before another call can replace it; it tells a newly made mutex from
  // one that existed already.
  say("mutex " + std::to_string(mutex != nullptr) + " " + std::to_string(GetLastError()));
  if (mutexOnly) {
    say("ready");
    return application.exec();
  }

  QWidget window;
  const auto handler = [&window](TMessage& message) {
    // Set before the branches, so that each path that returns carries the reply.
    message.Result = static_cast<LRESULT>(message.WParam + 1);
    if (message.Msg == kReceiverMarker) {
      say(std::string("marker visible=") + (window.isVisible() ? "1" : "0"));
      return;
    }
    if (message.Msg == kReceiverHang) {
      say("hanging");
      // pause returns after a handled signal, hence the endless loop.
      for (;;) pause();
    }
    std::string line = "message " + std::to_string(message.Msg) + " " +
                       std::to_string(message.WParam) + " " + std::to_string(message.LParam);
    // The limit bounds the buffer that a sender's WParam can ask for; a longer text is reported by
    // its numbers alone.
    if (message.Msg == kHandOver && message.LParam != 0 && message.WParam <= kMaxTextLength) {
      std::vector<char> buffer(message.WParam + 1);
      const UINT copied = GlobalGetAtomNameA(static_cast<ATOM>(message.LParam), buffer.data(),
                                             static_cast<int>(buffer.size()));
      line += " [" + std::string(buffer.data(), copied) + "]";
    }
    say(line);
  };
  // Declared after window and handler, so it is destroyed before the window it refers to.
  std::unique_ptr<TWindowClassRegistration> registration;
  const auto registerWindow = [&] {
    registration = std::make_unique<TWindowClassRegistration>("TfrmMain", &window, handler);
    say(registration->Registered() ? "registered" : "not registered");
  };
  if (lateWindow) {
    say("ready");
    // The timer can fire only once exec runs, so for a while the mutex exists without a window
    // class.
    QTimer::singleShot(kLateWindowMs, registerWindow);
  } else {
    registerWindow();
    if (registration->Registered()) say("ready");
  }
  return application.exec();
}
