/*
 * Checks tabCycle, which lists the controls that are tab stops ordered by their tab order, and
 * tabStep, which moves one step forward or back through that list and wraps at either end.
 */
#include "shell/tab_cycle.h"

#include <gtest/gtest.h>

#include "viewer/window_description.h"

namespace zentavi {
namespace {

using enum ControlId;

TEST(TabCycle, EqualTabOrdersPutTheLaterRowFirst) {
  // With the default equal tab orders the table's rows come out reversed: player, list, then
  // button.
  EXPECT_EQ(tabCycle(kControls), (std::vector{Player, ListPane, WebsiteButton}));
}

TEST(TabCycle, TabOrderThenTableOrderAndOnlyUsableTabStops) {
  auto controls = kControls;  // button, list, player
  controls[0].tabOrder = 1;
  controls[1].tabOrder = 0;
  controls[2].tabOrder = 2;
  EXPECT_EQ(tabCycle(controls), (std::vector{ListPane, WebsiteButton, Player}));
  struct Case {
    ControlFlags flags;
    bool inCycle;
  };
  // Only the flags {true, false, true} keep the button in the cycle; flipping any one of the three
  // takes it out.
  for (const Case& c : {Case{{true, false, true}, true}, Case{{false, false, true}, false},
                        Case{{true, true, true}, false}, Case{{true, false, false}, false}}) {
    auto variant = kControls;
    variant[0].flags = c.flags;
    const auto cycle = tabCycle(variant);
    EXPECT_EQ(std::find(cycle.begin(), cycle.end(), WebsiteButton) != cycle.end(), c.inCycle);
  }
}

TEST(TabCycle, StepsWrapBothWaysAndStayPutOutsideTheCycle) {
  const auto cycle = tabCycle(kControls);
  struct Case {
    std::optional<ControlId> from;
    TabDirection direction;
    std::optional<ControlId> to;
  };
  const Case cases[] = {
      {Player, TabDirection::Forward, ListPane},       {ListPane, TabDirection::Forward, WebsiteButton},
      {WebsiteButton, TabDirection::Forward, Player},  {WebsiteButton, TabDirection::Backward, ListPane},
      {Player, TabDirection::Backward, WebsiteButton}, {std::nullopt, TabDirection::Forward, std::nullopt},
  };
  // Stepping wraps from the last to the first and back, and no current control gives no next one.
  for (const Case& c : cases) EXPECT_EQ(tabStep(cycle, c.from, c.direction), c.to);
  // A control missing from the cycle has no neighbour, even when the cycle is not empty.
  EXPECT_EQ(tabStep({ListPane}, Player, TabDirection::Forward), std::nullopt);
}

}  // namespace
}  // namespace zentavi
