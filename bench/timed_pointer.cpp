/*
 * Injects pointer moves and first-button clicks into one X display connection through XTest; each
 * call syncs with the server before it returns.
 */
#include "bench/timed_pointer.h"

#include <X11/extensions/XTest.h>

#include <stdexcept>

#include "bench/monotonic_clock.h"

namespace zentavi::bench {

TimedPointer::TimedPointer(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
  if (display_ == nullptr) throw std::runtime_error("cannot open display " + display);
}

TimedPointer::~TimedPointer() { XCloseDisplay(display_); }

void TimedPointer::moveTo(int x, int y) {
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  XSync(display_, False);
}

long long TimedPointer::click() {
  // Read before the press is queued, so the time returned covers the whole trip to the server.
  const long long sent = monotonicMicroseconds();
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XFlush(display_);
  XSync(display_, False);
  return sent;
}

}  // namespace zentavi::bench
