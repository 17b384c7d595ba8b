// The clock the channel service stamps its requests with (CLOCK_MONOTONIC, in
// microseconds), so the bench's own moments compare with the service's.
#pragma once

#include <time.h>

namespace zentavi::bench {

inline long long monotonicMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

}  // namespace zentavi::bench
