/*
 * Counts recent deaths and doubles the recovery delay for each one.
 */
#include "panes/recovery_policy.h"

#include <algorithm>

namespace zentavi {

int RecoveryPolicy::onDeath(std::int64_t nowMs) {
  while (!deaths_.empty() && nowMs - deaths_.front() >= kMemoryMs) deaths_.pop_front();
  deaths_.push_back(nowMs);
  // Capped at 7 doublings; the third recent death gives 500 << 2 = 2000 ms.
  const auto doublings = std::min<std::size_t>(deaths_.size() - 1, 7);
  return std::min(kLongestDelayMs, kFirstDelayMs << doublings);
}

}  // namespace zentavi
