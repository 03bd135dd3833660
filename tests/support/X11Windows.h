#pragma once

// The few X11 calls the whole-program tests make, behind an interface without Xlib's macros.

#include <string>
#include <vector>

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
  // The first shown top-level window whose title begins with prefix and that is a dialog (a
  // transient window of another) or not, as asked; 0 when there is none.
  unsigned long findShown(const std::string& prefix, bool dialog) const;
  // Sends what the close box sends: the window manager's delete request.
  void requestClose(unsigned long window) const;
  // Gives window the keyboard focus and sends it the press and release of a key, named as X names
  // its key symbols ("Return", "n").
  void pressKey(unsigned long window, const std::string& key) const;

  // The bytes of window's property name as the server holds them (8-bit items: WM_NAME,
  // _NET_WM_NAME); empty when window has none.
  std::string textProperty(unsigned long window, const std::string& name) const;
  // The 32-bit items of window's property name (WM_TRANSIENT_FOR, _NET_WM_ICON); empty when window
  // has none.
  std::vector<unsigned long> numberProperty(unsigned long window, const std::string& name) const;
  // The client windows the window manager lists on the root window (_NET_CLIENT_LIST); empty
  // without a window manager.
  std::vector<unsigned long> clientWindows() const;
  // Whether a window manager that follows the desktop conventions runs on the display.
  bool windowManagerRuns() const;
  // Whether window is mapped and all its ancestors are.
  bool viewable(unsigned long window) const;

 private:
  void* display_ = nullptr;
};
