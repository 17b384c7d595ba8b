// When a pane whose web process died gets its page back: soon at first, then
// later each time it dies again, up to once a minute, and never not at all:
// the list is the only way to pick a channel, and a player that comes back
// is what the user wants.
#pragma once

#include <cstdint>
#include <deque>

namespace zentavi {

class RecoveryPolicy {
 public:
  static constexpr int kFirstDelayMs = 500;
  static constexpr int kLongestDelayMs = 60'000;
  // Deaths further back than this no longer slow the next recovery.
  static constexpr std::int64_t kMemoryMs = 10 * 60'000;

  // Called on every death with the monotonic time; the delay before the
  // page is loaded again: 0.5 s, doubling with each recent death, at most a
  // minute.
  int onDeath(std::int64_t nowMs);

 private:
  std::deque<std::int64_t> deaths_;  // within kMemoryMs
};

}  // namespace zentavi
