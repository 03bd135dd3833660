#pragma once

// The few X11 calls the whole-program tests make, behind an interface without Xlib's macros.

#include <string>

class X11Connection {
 public:
  // Opens the display DISPLAY names; connected() tells whether it worked.
  X11Connection();
  ~X11Connection();
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;

  bool connected() const { return display_ != nullptr; }
  // The top-level window whose title is title; 0 when there is none.
  unsigned long findTopLevel(const std::string& title) const;
  // Sends what the close box sends: the window manager's delete request.
  void requestClose(unsigned long window) const;

 private:
  void* display_ = nullptr;
};
