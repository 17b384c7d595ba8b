// How long to wait before trying again: `firstMs` at first, doubling with
// each try that failed, at most `longestMs`, and never giving up.
#pragma once

#include <algorithm>

namespace zentavi {

struct Backoff {
  unsigned firstMs;
  unsigned longestMs;

  // The delay before try `failures` + 1, after that many failed in a row.
  constexpr unsigned delayMs(int failures) const {
    // Past 2^16 the first delay of any sane rule is over its longest.
    const int doublings = std::clamp(failures, 0, 16);
    const unsigned long long delay = static_cast<unsigned long long>(firstMs) << doublings;
    return static_cast<unsigned>(std::min<unsigned long long>(delay, longestMs));
  }
};

}  // namespace zentavi
