/*
 * Follows the windows that come up on the X display and finds out when one is mapped, painted and
 * at rest. The constructor subscribes to the root window's events, so a program must be started
 * after it. readEvents drains the queue and remembers new top-level windows in created_; the
 * waiting methods call it in a loop, with short sleeps on the connection between.
 * waitForFirstWindow sets window_, which waitUntilShown then needs. Without a display the waiting
 * methods return at once.
 */
#include "WindowWatch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/select.h>

#include <QElapsedTimer>
#include <string_view>

namespace {

constexpr int kWaitMs = 20000;
// Smaller windows do not count as the program's first window.
constexpr int kMinimumSide = 100;
// Also bounds the precision: a change of picture may be noticed about this much late.
constexpr int kPollMs = 4;

Display* asDisplay(void* display) { return static_cast<Display*>(display); }

// Windows come and go while they are watched; a request about one that has just gone fails, and
// the default handler would end the benchmark for it.
int ignoreError(Display*, XErrorEvent*) { return 0; }

// Waits until the X connection has something to read or milliseconds have passed.
void waitForEvents(Display* display, int milliseconds) {
  const int fd = ConnectionNumber(display);
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(fd, &readable);
  // The time goes into the microseconds field, so milliseconds must stay below 1000; the callers
  // pass 4 and 10. Events Xlib has already read into its own queue do not wake select, so the
  // short timeout also limits how long those lie unread.
  timeval timeout{0, milliseconds * 1000};
  select(fd + 1, &readable, nullptr, nullptr, &timeout);
}

pid_t windowPid(Display* display, Window window) {
  const Atom property = XInternAtom(display, "_NET_WM_PID", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  pid_t pid = 0;
  if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) == Success &&
      data != nullptr) {
    // Xlib hands over 32-bit items as unsigned long, also where that has 64 bits, so the data is
    // read as such. A window without the property gives 0, which matches no started program.
    if (format == 32 && count == 1) pid = pid_t(*reinterpret_cast<unsigned long*>(data));
    XFree(data);
  }
  return pid;
}

// The window's title as the window manager shows it: _NET_WM_NAME, else WM_NAME.
std::string titleOf(Display* display, Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  // The length counts 32-bit units, so up to 4096 bytes of title are read.
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024,
                         False, XInternAtom(display, "UTF8_STRING", False), &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr) {
    if (format == 8) title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  char* name = nullptr;
  if (title.empty() && XFetchName(display, window, &name) && name) {
    title = name;
    XFree(name);
  }
  return title;
}

bool isProgramWindow(Display* display, Window window, pid_t pid) {
  XWindowAttributes attributes;
  // The attributes come first: for a window already gone the request fails, and the rest is not
  // evaluated.
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state != IsUnmapped &&
         attributes.width >= kMinimumSide && attributes.height >= kMinimumSide &&
         windowPid(display, window) == pid;
}

// A hash of the window's picture and size; 0 when it cannot be read (unmapped, gone).
size_t pictureHash(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
    return 0;
  XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width),
                            unsigned(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return 0;
  // Whole rows are hashed, bytes_per_line times height. The size is mixed in afterwards so that a
  // resize counts as a change as well.
  const std::string_view bytes(image->data, size_t(image->bytes_per_line) * size_t(image->height));
  const size_t hash = std::hash<std::string_view>()(bytes) ^ (size_t(attributes.width) << 20) ^
                      size_t(attributes.height);
  XDestroyImage(image);
  // 0 is kept for "cannot be read", so a real picture that happens to hash to 0 is moved to 1.
  return hash == 0 ? 1 : hash;
}

}  // namespace

WindowWatch::WindowWatch() : display_(XOpenDisplay(nullptr)) {
  if (display_ == nullptr) return;
  // The handler applies to the whole process, not just to this connection.
  XSetErrorHandler(ignoreError);
  Display* display = asDisplay(display_);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  // Waits until the server has handled the subscription; otherwise a program started right
  // afterwards could create its window unheard.
  XSync(display, False);
}

WindowWatch::~WindowWatch() {
  if (display_) XCloseDisplay(asDisplay(display_));
}

void WindowWatch::readEvents(const std::function<void(unsigned long window)>& mapped) {
  Display* display = asDisplay(display_);
  while (XPending(display)) {
    XEvent event;
    XNextEvent(display, &event);
    // Windows with override_redirect, such as menus and tooltips, bypass the window manager and
    // are left out.
    if (event.type == CreateNotify && event.xcreatewindow.parent == DefaultRootWindow(display) &&
        !event.xcreatewindow.override_redirect) {
      const Window window = event.xcreatewindow.window;
      created_.insert(window);
      // A window manager may put the window into a frame of its own, after which the root no
      // longer reports its map. Subscribing to the window itself keeps that event coming.
      XSelectInput(display, window, StructureNotifyMask);
      // Mapped before its map could be heard of: it counts from now.
      XWindowAttributes attributes;
      if (mapped && XGetWindowAttributes(display, window, &attributes) &&
          attributes.map_state != IsUnmapped)
        mapped(window);
    } else if (event.type == MapNotify && event.xmap.event == event.xmap.window &&
               created_.count(event.xmap.window) != 0 && mapped) {
      mapped(event.xmap.window);
    }
  }
}

double WindowWatch::waitForFirstWindow(pid_t pid, const Clock& clock,
                                       const std::function<bool()>& running) {
  if (display_ == nullptr) return -1;
  Display* display = asDisplay(display_);
  double mappedAt = -1;
  QElapsedTimer waited;
  waited.start();
  // running ends the wait early when the program has died, instead of sitting out the full time.
  while (waited.elapsed() < kWaitMs && running()) {
    readEvents([&](unsigned long window) {
      // Read before the checks, whose round trips to the server would otherwise add to the
      // measured time.
      const double at = clock();
      // The first fitting window wins; later ones, and a repeated report of the same one, change
      // nothing.
      if (mappedAt < 0 && isProgramWindow(display, window, pid)) {
        window_ = window;
        mappedAt = at;
      }
    });
    if (mappedAt >= 0) return mappedAt;
    waitForEvents(display, kPollMs);
  }
  return -1;
}

unsigned long WindowWatch::waitForWindow(pid_t pid, const std::string& prefix,
                                         unsigned long except) {
  if (display_ == nullptr) return 0;
  Display* display = asDisplay(display_);
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < kWaitMs) {
    readEvents();
    // Looks through all remembered windows on each round, not just new ones, because a title may
    // be set after the map. Windows that have gone stay in the set and are skipped when their
    // attributes cannot be read.
    for (const unsigned long window : created_) {
      XWindowAttributes attributes;
      if (window == except || !XGetWindowAttributes(display, window, &attributes) ||
          attributes.map_state != IsViewable || windowPid(display, window) != pid)
        continue;
      if (titleOf(display, window).rfind(prefix, 0) == 0) return window;
    }
    waitForEvents(display, 10);
  }
  return 0;
}

WindowWatch::Shown WindowWatch::waitUntilShown(const Clock& clock, int quietMs) {
  Shown times;
  if (display_ == nullptr || window_ == 0) return times;
  Display* display = asDisplay(display_);
  size_t shown = pictureHash(display, window_);
  times.finalPictureMs = clock();
  QElapsedTimer waited, quiet;
  waited.start();
  quiet.start();
  // Each change restarts the quiet time. With quietMs 1000 and the last change at 420 ms, the loop
  // ends near 1420 ms and finalPictureMs stays 420. The second limit ends it for a window that
  // never stops changing.
  while (quiet.elapsed() < quietMs && waited.elapsed() < kWaitMs) {
    waitForEvents(display, kPollMs);
    readEvents();
    const double at = clock();
    const size_t picture = pictureHash(display, window_);
    if (picture != shown) {
      shown = picture;
      times.finalPictureMs = at;
      if (times.firstPaintMs < 0) times.firstPaintMs = at;
      quiet.restart();
    }
  }
  // No change was seen, so the window already had its final picture at the first look, and that
  // moment serves for both times.
  if (times.firstPaintMs < 0) times.firstPaintMs = times.finalPictureMs;
  return times;
}
