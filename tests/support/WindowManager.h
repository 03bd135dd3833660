#pragma once

// A real window manager (Openbox) on the display DISPLAY names, for the tests of what the window
// system shows: frames, transient windows and task-bar hints are its work. Stopped when this goes.

#include <sys/types.h>

class WindowManager {
 public:
  // Starts it and waits until it has taken the display; running() tells whether it did.
  WindowManager();
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  bool running() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};
