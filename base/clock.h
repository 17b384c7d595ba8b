// Time for the parts that wait: the monotonic clock and one-shot timers on
// it. The program runs them on GLib's main loop; a unit test runs them on a
// clock it moves by hand.
#pragma once

#include <cstdint>
#include <functional>

namespace zentavi {

class Timer;

class Clock {
 public:
  virtual std::int64_t nowMs() const = 0;
  // Makes `timer` fire after `delayMs`; the handle is what unschedule() takes.
  virtual std::uint64_t schedule(unsigned delayMs, Timer& timer) = 0;
  virtual void unschedule(std::uint64_t handle) = 0;

 protected:
  ~Clock() = default;
};

// GLib's monotonic clock and main loop.
Clock& mainLoopClock();

// A one-shot timer with one owner: starting it again replaces the pending
// one, and it is unscheduled when its owner goes, so a callback never reaches
// an object that is gone.
class Timer {
 public:
  explicit Timer(Clock& clock = mainLoopClock()) : clock_(clock) {}
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  ~Timer() { cancel(); }

  void start(unsigned delayMs, std::function<void()> callback);
  void cancel();
  bool pending() const { return handle_ != 0; }

  // Called by the clock when the delay has passed. The callback may start
  // the timer again, so it runs from a copy.
  void fire();

 private:
  Clock& clock_;
  std::uint64_t handle_ = 0;
  std::function<void()> callback_;
};

}  // namespace zentavi
