// The pointer of the virtual display, driven through the X test extension,
// telling when a click was sent: the start of the click-to-request and
// click-to-playing times.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace zentavi::bench {

class TimedPointer {
 public:
  explicit TimedPointer(const std::string& display);
  TimedPointer(const TimedPointer&) = delete;
  TimedPointer& operator=(const TimedPointer&) = delete;
  ~TimedPointer();

  void moveTo(int x, int y);  // returns once the server has it
  // Presses and releases the first button where the pointer is; returns the
  // monotonic microseconds just before the press left for the server.
  long long click();

 private:
  Display* display_;
};

}  // namespace zentavi::bench
