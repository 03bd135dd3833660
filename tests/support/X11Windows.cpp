#include "X11Windows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>

namespace {
Display* asDisplay(void* display) { return static_cast<Display*>(display); }

// Windows of the program under test come and go while the test looks at them; a request about a
// window that has just gone fails, and the default handler would end the test program for it.
int ignoreError(Display*, XErrorEvent*) { return 0; }

// The first child of the root window, with its title, that matches; 0 when none does.
Window firstTopLevel(Display* display,
                     const std::function<bool(Window, const std::string& title)>& matches) {
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) && name) {
      if (matches(children[i], name)) found = children[i];
      XFree(name);
    }
  }
  if (children) XFree(children);
  return found;
}
}  // namespace

X11Connection::X11Connection() : display_(XOpenDisplay(nullptr)) { XSetErrorHandler(ignoreError); }

X11Connection::~X11Connection() {
  if (display_) XCloseDisplay(asDisplay(display_));
}

unsigned long X11Connection::findTopLevel(const std::string& title) const {
  return firstTopLevel(asDisplay(display_),
                       [&](Window, const std::string& name) { return name == title; });
}

unsigned long X11Connection::findShown(const std::string& prefix, bool dialog) const {
  Display* display = asDisplay(display_);
  return firstTopLevel(display, [&](Window window, const std::string& name) {
    XWindowAttributes attributes;
    Window owner = 0;
    return name.rfind(prefix, 0) == 0 && XGetWindowAttributes(display, window, &attributes) &&
           attributes.map_state == IsViewable &&
           (XGetTransientForHint(display, window, &owner) != 0) == dialog;
  });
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
  XFlush(display);
}

void X11Connection::pressKey(unsigned long window, const std::string& key) const {
  Display* display = asDisplay(display_);
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  XEvent event{};
  event.xkey.display = display;
  event.xkey.window = window;
  event.xkey.root = DefaultRootWindow(display);
  event.xkey.time = CurrentTime;
  event.xkey.same_screen = True;
  event.xkey.keycode = XKeysymToKeycode(display, XStringToKeysym(key.c_str()));
  for (const int type : {KeyPress, KeyRelease}) {
    event.xkey.type = type;
    XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
  }
  XFlush(display);
}
