/*
 * Table-driven checks of saturatedBy, which reads a loadavg line and a processor count and tells
 * whether tasks ready to run outnumber the processors, or gives nullopt when the line or the count
 * can't be used.
 */
#include "base/cpu_load.h"

#include <gtest/gtest.h>

namespace zentavi {
namespace {

struct LoadCase {
  const char* loadavg;
  unsigned processors;
  // nullopt means the input can't be judged, not that the machine is idle.
  std::optional<bool> saturated;
};

class CpuLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(CpuLoadTest, CountsTheTasksReadyToRunAgainstTheProcessors) {
  EXPECT_EQ(saturatedBy(GetParam().loadavg, GetParam().processors), GetParam().saturated)
      << GetParam().loadavg << " on " << GetParam().processors;
}

// The running count in the fourth field includes the asker. With 2 processors, 3/113 leaves two
// others, one per processor, so it is not saturated, while 4/113 leaves three, so one waits. A
// line cut short, a count with no slash and zero processors all give nullopt.
INSTANTIATE_TEST_SUITE_P(
    Loadavg, CpuLoadTest,
    ::testing::Values(LoadCase{"0.52 0.58 0.59 1/113 574\n", 2, false},  // the asker alone
                      LoadCase{"3.81 3.71 3.10 3/113 574", 2, false},    // one other per processor
                      LoadCase{"3.81 3.71 3.10 4/113 574", 2, true},     // one waits
                      LoadCase{"9.00 8.00 7.00 11/297 3111", 2, true},
                      LoadCase{"9.00 8.00 7.00 11/297 3111", 16, false},
                      LoadCase{"0.00 0.00 0.00 12/297", 2, true},  // no last pid: still said
                      LoadCase{"", 2, std::nullopt}, LoadCase{"0.52 0.58 0.59", 2, std::nullopt},
                      LoadCase{"0.52 0.58 0.59 x/113 574", 2, std::nullopt},
                      LoadCase{"0.52 0.58 0.59 3", 2, std::nullopt},
                      LoadCase{"0.52 0.58 0.59 4/113 574", 0, std::nullopt}));

}  // namespace
}  // namespace zentavi
