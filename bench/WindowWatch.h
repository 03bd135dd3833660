#pragma once

// Top-level windows of one process as the X server of DISPLAY shows them: when the first is
// mapped, and from when it shows the picture it goes on showing. Made before the process starts,
// so that no window is missed. Everything runs on the caller's thread.

#include <sys/types.h>

#include <functional>
#include <set>
#include <string>

class WindowWatch {
 public:
  // Milliseconds since the watched process started.
  using Clock = std::function<double()>;

  WindowWatch();
  ~WindowWatch();
  WindowWatch(const WindowWatch&) = delete;
  WindowWatch& operator=(const WindowWatch&) = delete;

  bool connected() const { return display_ != nullptr; }
  // The time at which the first window of process pid, at least 100 x 100 pixels, was mapped;
  // -1 when none was within 20 seconds or running() turned false.
  double waitForFirstWindow(pid_t pid, const Clock& clock, const std::function<bool()>& running);
  // The window found by waitForFirstWindow; 0 before.
  unsigned long window() const { return window_; }
  // The times at which the window first changed its picture after its map (its first paint; the
  // first look when it never changed) and from which it showed its last picture.
  struct Shown {
    double firstPaintMs = -1;
    double finalPictureMs = -1;
  };
  // Looks at the window's picture every few milliseconds until it has not changed for quietMs
  // (or 20 seconds have passed); -1 times without a window.
  Shown waitUntilShown(const Clock& clock, int quietMs = 1000);
  // Waits for a shown window of process pid, other than except, whose title begins with prefix
  // (a dialog, a message box); 0 when none came within 20 seconds.
  unsigned long waitForWindow(pid_t pid, const std::string& prefix, unsigned long except = 0);

 private:
  // Reads the events that came, noting the top-level windows created; a map of one of them
  // calls mapped (when given) with the window and the time it was heard of.
  void readEvents(const std::function<void(unsigned long window)>& mapped = {});

  void* display_ = nullptr;
  unsigned long window_ = 0;
  std::set<unsigned long> created_;
};
