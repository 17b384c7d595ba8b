/*
 * Backs the Clock interface with GLib's monotonic time and main-loop timeouts, and drives Timer
 * through it: start() schedules a source, GLib calls fire() when it is due, and cancel() removes a
 * pending one.
 */
#include "base/clock.h"

#include <glib.h>

#include <utility>

namespace zentavi {
namespace {

class MainLoopClock final : public Clock {
 public:
  // GLib gives microseconds, so dividing by 1000 gives whole milliseconds.
  std::int64_t nowMs() const override { return g_get_monotonic_time() / 1000; }
  std::uint64_t schedule(unsigned delayMs, Timer& timer) override {
    // The Timer's address is the source's data, so a Timer must cancel its source before it goes,
    // which its destructor does.
    return g_timeout_add(delayMs, &MainLoopClock::fire, &timer);
  }
  void unschedule(std::uint64_t handle) override { g_source_remove(static_cast<guint>(handle)); }

 private:
  static gboolean fire(gpointer timer) {
    static_cast<Timer*>(timer)->fire();
    return G_SOURCE_REMOVE;
  }
};

}  // namespace

Clock& mainLoopClock() {
  static MainLoopClock clock;
  return clock;
}

void Timer::start(unsigned delayMs, std::function<void()> callback) {
  // Cancelling first keeps at most one source pending per timer.
  cancel();
  callback_ = std::move(callback);
  handle_ = clock_.schedule(delayMs, *this);
}

void Timer::cancel() {
  if (handle_ != 0) clock_.unschedule(handle_);
  handle_ = 0;
}

void Timer::fire() {
  // The handle is cleared before the callback runs, so a callback that calls start() or cancel()
  // does not remove the source that is firing now.
  handle_ = 0;
  const std::function<void()> callback = std::exchange(callback_, nullptr);
  if (callback) callback();
}

}  // namespace zentavi
