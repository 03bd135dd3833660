#pragma once

// The receiving side of window messages: makes a Qt window findable by class name for this user's
// other processes (FindWindowExA) and serves what they send it.
//
// Threads: everything here runs on the user-interface thread that created the registration, from
// the Qt event loop (also from the nested loops of modal boxes). Senders wait in their own process.

#include <functional>
#include <memory>
#include <string>

#include "winapi/WinTypes.h"

class QWidget;

// A window message as the handler receives it; Result is sent back to the sender (0 unless set).
struct TMessage {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  LRESULT Result;
};

// Binds className for this process ahead of its window, so that a program can refuse to start
// when its window could never be reached, and other processes can connect to the class at once
// (they are served once the window's registration exists and the event loop runs). The next
// TWindowClassRegistration of className in this process takes the reservation over; one never
// taken ends with the process. False when the class cannot be bound: PerUserRefusal() names the
// folder or file and the fault.
bool ReserveWindowClass(const std::string& className);

class TWindowClassRegistration {
 public:
  // Makes window (not owned; must outlive the registration or be destroyed with it) findable under
  // className while this object lives. ShowWindow and SetForegroundWindow requests are carried out
  // on the window here (showNormal; raise and activateWindow); every other message goes to handler
  // on the user-interface thread. An exception escaping the handler is shown in the default error
  // box, and the sender gets its reply once the box is closed. Bytes that are not one well-formed
  // request, or that do not arrive within a second, are dropped with their connection; the
  // handler never sees them. Connections from another user are refused.
  // When this process reserved className (ReserveWindowClass), the registration serves that
  // reservation; else it binds the class itself. When the class cannot be registered (per-user
  // folder refused, a live window of the class already registered, socket errors), the reason is
  // written to stderr and Registered() is false; the window then works on, unreachable.
  TWindowClassRegistration(const std::string& className, QWidget* window,
                           std::function<void(TMessage&)> handler);
  ~TWindowClassRegistration();
  TWindowClassRegistration(const TWindowClassRegistration&) = delete;
  TWindowClassRegistration& operator=(const TWindowClassRegistration&) = delete;

  bool Registered() const;

 private:
  class Listener;
  std::unique_ptr<Listener> listener_;
};
