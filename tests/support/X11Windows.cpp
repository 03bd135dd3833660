/*
 * Holds one X server connection for the object's lifetime, used to find a window by title and ask
 * it to close. Both calls dereference the display, so connected() must be true first.
 */
#include "X11Windows.h"

#include <X11/Xlib.h>

namespace {
Display* asDisplay(void* display) { return static_cast<Display*>(display); }
}  // namespace

X11Connection::X11Connection() : display_(XOpenDisplay(nullptr)) {}

X11Connection::~X11Connection() {
  if (display_) XCloseDisplay(asDisplay(display_));
}

unsigned long X11Connection::findTopLevel(const std::string& title) const {
  Display* display = asDisplay(display_);
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
  // Looks only at the root's direct children, bottom of the stack first, and stops at the first
  // exact match.
  for (unsigned i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) && name) {
      if (title == name) found = children[i];
      XFree(name);
    }
  }
  if (children) XFree(children);
  return found;
}

void X11Connection::requestClose(unsigned long window) const {
  Display* display = asDisplay(display_);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  // XSendEvent only queues the request; unflushed, it could stay in this client's output buffer.
  XFlush(display);
}
