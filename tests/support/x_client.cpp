/*
 * Wraps one Xlib connection that acts for the test. It finds a process's windows by walking the
 * whole window tree under a server grab, and it reads EWMH properties from the root. It asks the
 * window manager for changes with ClientMessages sent to the root, and it makes pointer and key
 * input through XTest. Each action ends with an XSync, so the server has handled the requests
 * before the method returns. The error handler set in the constructor applies to the whole
 * process, which lets lookups on windows that vanish simply fail.
 */
#include "tests/support/x_client.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>
#include <stdexcept>

namespace zentavi::test {
namespace {

// Xlib returns format-32 items as longs, so one CARDINAL item is read as a long. Without exactly
// one item, the result is nullopt.
std::optional<long> cardinalProperty(Display* d, Window w, const char* name) {
  Atom type;
  int format;
  unsigned long items, after;
  unsigned char* data = nullptr;
  std::optional<long> value;
  if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1, False, XA_CARDINAL, &type, &format, &items,
                         &after, &data) == Success &&
      items == 1)
    value = *reinterpret_cast<long*>(data);
  if (data) XFree(data);
  return value;
}

// Recurses through every descendant, because a window manager reparents client windows into frames
// below the root. Only windows that are viewable, InputOutput and tagged with the pid are kept, in
// depth-first order.
void collectWindowsOf(Display* d, Window w, pid_t pid, std::vector<Window>& out) {
  XWindowAttributes attributes;
  if (cardinalProperty(d, w, "_NET_WM_PID") == pid && XGetWindowAttributes(d, w, &attributes) &&
      attributes.map_state == IsViewable && attributes.c_class == InputOutput)
    out.push_back(w);
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &count)) return;
  for (unsigned i = 0; i < count; ++i) collectWindowsOf(d, children[i], pid, out);
  if (children) XFree(children);
}

// Returning 0 lets the failing call report failure without Xlib's default handler ending the
// process.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }  // windows vanish while we look

}  // namespace

// For example, (100, 100, 100) and (120, 80, 124) differ by 20, 20 and 24, so they are near at the
// default tolerance of 24.
bool Colour::near(const Colour& o, int tolerance) const {
  return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance && std::abs(b - o.b) <= tolerance;
}

Colour colourFromHex(const char* hex) {
  // Skips the leading '#'. For example, "#102030" gives 0x102030, which is red 16, green 32 and
  // blue 48.
  const long v = std::strtol(hex + 1, nullptr, 16);
  return {static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff), static_cast<int>(v & 0xff)};
}

XClient::XClient(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
  if (display_ == nullptr) throw std::runtime_error("cannot open display " + display);
  XSetErrorHandler(ignoreErrors);
}

XClient::~XClient() { XCloseDisplay(display_); }

std::vector<Window> XClient::windowsOf(pid_t pid) {
  std::vector<Window> found;
  // Holding the grab keeps the tree from changing mid-walk. Ungrab then flush, so the ungrab
  // request leaves this client at once.
  XGrabServer(display_);
  collectWindowsOf(display_, DefaultRootWindow(display_), pid, found);
  XUngrabServer(display_);
  XFlush(display_);
  return found;
}

std::size_t XClient::countWindowsOf(pid_t pid) { return windowsOf(pid).size(); }

std::optional<Window> XClient::windowOf(pid_t pid) {
  auto all = windowsOf(pid);
  if (all.empty()) return std::nullopt;
  // The first window in depth-first order from the root.
  return all.front();
}

Window XClient::activeWindow() {
  Atom type;
  int format;
  unsigned long items, after;
  unsigned char* data = nullptr;
  Window active = 0;
  if (XGetWindowProperty(display_, DefaultRootWindow(display_),
                         XInternAtom(display_, "_NET_ACTIVE_WINDOW", False), 0, 1, False, XA_WINDOW, &type,
                         &format, &items, &after, &data) == Success &&
      items == 1)
    active = *reinterpret_cast<Window*>(data);
  if (data) XFree(data);
  return active;
}

// The length is counted in 32-bit units, so up to 4096 bytes of UTF-8 are read. For 8-bit data,
// items is the byte count.
std::string XClient::title(Window w) {
  Atom type;
  int format;
  unsigned long items, after;
  unsigned char* data = nullptr;
  std::string text;
  if (XGetWindowProperty(display_, w, XInternAtom(display_, "_NET_WM_NAME", False), 0, 1024, False,
                         XInternAtom(display_, "UTF8_STRING", False), &type, &format, &items, &after,
                         &data) == Success &&
      data)
    text.assign(reinterpret_cast<char*>(data), items);
  if (data) XFree(data);
  return text;
}

Rect XClient::rootGeometry(Window w) {
  // Zero-filled, so a failed lookup gives a size of 0×0.
  XWindowAttributes a{};
  XGetWindowAttributes(display_, w, &a);
  int x = 0, y = 0;
  Window child;
  // Translating the window's own (0, 0) to root coordinates gives its position on screen.
  XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return {x, y, a.width, a.height};
}

Rect XClient::frameGeometry(Window w) {
  Window root = DefaultRootWindow(display_), parent = w, current = w, *children = nullptr;
  unsigned count = 0;
  // Climbs until the parent is the root. The last window below the root is the frame, or w itself
  // when nothing reparented it.
  while (XQueryTree(display_, current, &root, &parent, &children, &count) && parent != root) {
    if (children) XFree(children);
    children = nullptr;
    current = parent;
  }
  if (children) XFree(children);
  return rootGeometry(current);
}

std::string XClient::wmClass(Window w) {
  XClassHint hint{};
  std::string value;
  if (XGetClassHint(display_, w, &hint)) {
    value = std::string(hint.res_name) + "." + hint.res_class;
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
  return value;
}

std::size_t XClient::countShownTopLevels() {
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  std::size_t shown = 0;
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes a;
    // Only the root's direct children are counted, so a frame counts once however deeply it nests
    // its client.
    if (XGetWindowAttributes(display_, children[i], &a) && a.map_state == IsViewable) ++shown;
  }
  if (children) XFree(children);
  return shown;
}

void XClient::setMaximized(Window w, bool maximized) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(display_, "_NET_WM_STATE", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = maximized ? 1 : 0;  // add, remove
  e.xclient.data.l[1] = static_cast<long>(XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_VERT", False));
  e.xclient.data.l[2] = static_cast<long>(XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
  e.xclient.data.l[3] = 1;  // from an ordinary application
  // EWMH requests go to the root with both substructure masks, so the window manager receives
  // them.
  XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &e);
  sync();
}

void XClient::requestSize(Window w, int width, int height) {
  XResizeWindow(display_, w, static_cast<unsigned>(width), static_cast<unsigned>(height));
  sync();
}

void XClient::minimise(Window w) {
  XIconifyWindow(display_, w, DefaultScreen(display_));
  sync();
}

// As a pager asks the window manager for something about a window.
void XClient::askWindowManager(Window w, const char* message, long first, long second) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(display_, message, False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = first;
  e.xclient.data.l[1] = second;
  XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &e);
  sync();
}

// In _NET_ACTIVE_WINDOW, source 2 marks a pager and the timestamp is 0.
void XClient::activate(Window w) { askWindowManager(w, "_NET_ACTIVE_WINDOW", 2, 0); }

// In _NET_CLOSE_WINDOW, the timestamp 0 comes first and source 2 (pager) second.
void XClient::close(Window w) { askWindowManager(w, "_NET_CLOSE_WINDOW", 0, 2); }

bool XClient::viewable(Window w) {
  XWindowAttributes a{};
  return XGetWindowAttributes(display_, w, &a) && a.map_state == IsViewable;
}

void XClient::movePointer(int x, int y) {
  // Screen -1 means the pointer's current screen.
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  sync();
}

void XClient::click(int x, int y, unsigned button) {
  movePointer(x, y);
  XTestFakeButtonEvent(display_, button, True, CurrentTime);
  XTestFakeButtonEvent(display_, button, False, CurrentTime);
  sync();
}

void XClient::press(unsigned button) {
  XTestFakeButtonEvent(display_, button, True, CurrentTime);
  sync();
}

void XClient::release(unsigned button) {
  XTestFakeButtonEvent(display_, button, False, CurrentTime);
  sync();
}

void XClient::key(const char* keysym, const std::vector<std::string>& modifiers) {
  std::vector<KeyCode> held;
  for (const std::string& m : modifiers) {
    // Any name other than "ctrl" or "shift" is taken as Alt_L.
    const char* name = m == "ctrl" ? "Control_L" : m == "shift" ? "Shift_L" : "Alt_L";
    held.push_back(XKeysymToKeycode(display_, XStringToKeysym(name)));
  }
  const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym));
  for (KeyCode k : held) XTestFakeKeyEvent(display_, k, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  // Modifiers are released in reverse order of pressing, after the key.
  for (auto it = held.rbegin(); it != held.rend(); ++it) XTestFakeKeyEvent(display_, *it, False, CurrentTime);
  sync();
}

Colour XClient::pixel(int x, int y) {
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  const unsigned long p = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  // Reads bits 16–23, 8–15 and 0–7 of the pixel value as red, green and blue. If no image is
  // returned, the result is black.
  return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff)};
}

void XClient::sync() { XSync(display_, False); }

}  // namespace zentavi::test
