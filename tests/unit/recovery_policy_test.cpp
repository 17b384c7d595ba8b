/*
 * Checks the reload delay after each process death: 500 ms doubled for each recent death still
 * remembered, capped at 60 s, with deaths older than kMemoryMs forgotten.
 */
#include "panes/recovery_policy.h"

#include <gtest/gtest.h>

namespace zentavi {
namespace {

TEST(RecoveryPolicy, BacksOffToOnceAMinuteAndNeverGivesUp) {
  RecoveryPolicy policy;
  const int expected[] = {500, 1'000, 2'000, 4'000, 8'000, 16'000, 32'000, 60'000, 60'000, 60'000};
  std::int64_t now = 0;
  for (int delay : expected) {
    EXPECT_EQ(policy.onDeath(now), delay) << "at " << now;
    now += delay + 100;  // dies again soon after each reload
  }
}

TEST(RecoveryPolicy, DeathsLongAgoAreForgotten) {
  RecoveryPolicy policy;
  EXPECT_EQ(policy.onDeath(0), 500);
  EXPECT_EQ(policy.onDeath(1'000), 1'000);
  // At kMemoryMs the death at 0 has aged out but the one at 1 s has not, so one remembered death
  // gives 1000; at three times kMemoryMs none remain and the delay falls back to 500.
  EXPECT_EQ(policy.onDeath(RecoveryPolicy::kMemoryMs), 1'000) << "the death at 1 s still counts";
  EXPECT_EQ(policy.onDeath(3 * RecoveryPolicy::kMemoryMs), 500);
}

}  // namespace
}  // namespace zentavi
