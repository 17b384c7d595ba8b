/*
 * Checks that each backoff rule starts at its first delay and doubles after each failure until it
 * reaches its longest delay, where it stays. For example, 500 doubled seven times is 64000, above
 * the 60000 longest delay, so the reload holds at 60000 from the seventh failure.
 */
#include "base/backoff.h"

#include <gtest/gtest.h>

#include "panes/list_reconnect.h"
#include "panes/reloader.h"

namespace zentavi {
namespace {

struct BackoffCase {
  const char* rule;
  Backoff backoff;
  std::vector<unsigned> delays;  // after 0, 1, 2 … failures
};

TEST(Backoff, DoublesFromTheFirstDelayToTheLongestAndStaysThere) {
  const BackoffCase cases[] = {
      {"a pane's reload",
       Reloader::kBackoff,
       {500, 1'000, 2'000, 4'000, 8'000, 16'000, 32'000, 60'000, 60'000, 60'000}},
      {"the list's reconnect", ListReconnect::kBackoff, {5'000, 10'000, 20'000, 40'000, 60'000, 60'000}},
  };
  for (const BackoffCase& c : cases)
    for (std::size_t failures = 0; failures < c.delays.size(); ++failures)
      EXPECT_EQ(c.backoff.delayMs(static_cast<int>(failures)), c.delays[failures])
          << c.rule << " after " << failures;
}

TEST(Backoff, NeverGivesUpAndNeverOverflows) {
  constexpr Backoff rule{5'000, 60'000};
  // A negative failure count gives the first delay.
  EXPECT_EQ(rule.delayMs(-1), 5'000u);
  EXPECT_EQ(rule.delayMs(31), 60'000u);
  EXPECT_EQ(rule.delayMs(1'000'000), 60'000u);
  // Doubling 4000000000 once already passes what a 32-bit unsigned holds, yet the cap must still
  // be returned.
  constexpr Backoff huge{4'000'000'000u, 4'200'000'000u};
  EXPECT_EQ(huge.delayMs(40), 4'200'000'000u);
}

}  // namespace
}  // namespace zentavi
