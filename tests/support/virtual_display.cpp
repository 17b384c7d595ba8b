/*
 * Starts an Xvfb server sized from the options and, when asked, an openbox window manager on it,
 * keeping both as owned child processes. Xvfb reports the display number it picked on its piped
 * stdout, and that number becomes the display name handed to openbox through DISPLAY. Openbox
 * counts as ready once an X check finds its EWMH marker on the root window.
 */
#include "tests/support/virtual_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <stdexcept>

#include "tests/support/wait.h"

namespace zentavi::test {
namespace {

// True only when the root window holds exactly one window in _NET_SUPPORTING_WM_CHECK, which an
// EWMH window manager sets once it runs. A display that cannot yet be opened counts as no window
// manager. It uses a fresh connection on each call.
bool windowManagerRunning(const std::string& display) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type;
  int format;
  unsigned long items, after;
  unsigned char* data = nullptr;
  const bool found = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &items, &after, &data) == Success &&
                     items == 1;
  if (data) XFree(data);
  XCloseDisplay(x);
  return found;
}

}  // namespace

VirtualDisplay::VirtualDisplay(DisplayOptions options) {
  // For example, 1280 by 1024 gives "1280x1024x24": screen 0 at 24-bit depth.
  const std::string screen = std::to_string(options.width) + "x" + std::to_string(options.height) + "x24";
  server_ = std::make_unique<Process>(std::vector<std::string>{XVFB_PATH, "-displayfd", "1", "-screen", "0",
                                                               screen, "-nolisten", "tcp", "-noreset"},
                                      currentEnvironment(), Output::kStdoutPiped);
  // Xvfb writes the display number it chose once it accepts clients.
  const std::string number = server_->readLine().value_or("");
  if (number.empty()) throw std::runtime_error("Xvfb did not start");
  name_ = ":" + number;
  if (!options.windowManager) return;
  Environment env = currentEnvironment();
  env["DISPLAY"] = name_;
  windowManager_ = std::make_unique<Process>(
      std::vector<std::string>{OPENBOX_PATH, "--config-file", OPENBOX_CONFIG, "--sm-disable"}, env);
  // The lambda reads name_, so the display name must be set before this wait.
  if (!waitUntil([this] { return windowManagerRunning(name_); }, 20s))
    throw std::runtime_error("openbox did not start");
}

// The window manager is an X client of the server, so it is stopped first.
VirtualDisplay::~VirtualDisplay() {
  windowManager_.reset();
  server_.reset();
}

}  // namespace zentavi::test
