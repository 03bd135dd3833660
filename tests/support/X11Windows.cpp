#include "X11Windows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>
#include <memory>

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

struct XFreeDeleter {
  void operator()(unsigned char* data) const { XFree(data); }
};

// The items of window's property name in the format asked (8 or 32 bits), as Xlib hands them
// over (32-bit items as longs); false when the window has no such property in that format.
bool readProperty(Display* display, Window window, const std::string& name, int format,
                  std::unique_ptr<unsigned char, XFreeDeleter>& data, unsigned long& items) {
  const Atom atom = XInternAtom(display, name.c_str(), True);
  if (atom == None) return false;
  Atom type = None;
  int actualFormat = 0;
  unsigned long left = 0;
  unsigned char* bytes = nullptr;
  // Up to 16 MB: far more than any title or icon the tests look at.
  if (XGetWindowProperty(display, window, atom, 0, 1 << 22, False, AnyPropertyType, &type,
                         &actualFormat, &items, &left, &bytes) != Success)
    return false;
  data.reset(bytes);
  return type != None && actualFormat == format;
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
  // XSendEvent only queues the request; unflushed, it could stay in this client's output buffer.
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

std::string X11Connection::textProperty(unsigned long window, const std::string& name) const {
  std::unique_ptr<unsigned char, XFreeDeleter> data;
  unsigned long items = 0;
  if (!readProperty(asDisplay(display_), window, name, 8, data, items)) return {};
  return std::string(reinterpret_cast<const char*>(data.get()), items);
}

std::vector<unsigned long> X11Connection::numberProperty(unsigned long window,
                                                         const std::string& name) const {
  std::unique_ptr<unsigned char, XFreeDeleter> data;
  unsigned long items = 0;
  if (!readProperty(asDisplay(display_), window, name, 32, data, items)) return {};
  const auto* values = reinterpret_cast<const unsigned long*>(data.get());
  return std::vector<unsigned long>(values, values + items);
}

std::vector<unsigned long> X11Connection::clientWindows() const {
  return numberProperty(DefaultRootWindow(asDisplay(display_)), "_NET_CLIENT_LIST");
}

bool X11Connection::windowManagerRuns() const {
  return !numberProperty(DefaultRootWindow(asDisplay(display_)), "_NET_SUPPORTING_WM_CHECK")
              .empty();
}

bool X11Connection::viewable(unsigned long window) const {
  XWindowAttributes attributes;
  return XGetWindowAttributes(asDisplay(display_), window, &attributes) &&
         attributes.map_state == IsViewable;
}
