#include "shell/caption_fit.h"

#include <gtest/gtest.h>

namespace zentavi {
namespace {

// A caption as wide as its size times 10 and as tall as its size.
Size proportional(int size) { return {size * 10, size}; }

struct Fit {
  Size box;
  int expected;
};

TEST(CaptionFit, TheLargestSizeThatFitsBothWaysIsChosen) {
  for (const Fit& f : {Fit{{200, 40}, 20}, Fit{{199, 40}, 19}, Fit{{150, 40}, 15}, Fit{{200, 12}, 12},
                       Fit{{500, 500}, 20}, Fit{{80, 40}, 8}, Fit{{10, 10}, 8}})
    EXPECT_EQ(largestFittingSize(20, 8, 1, proportional, f.box), f.expected)
        << f.box.width << "x" << f.box.height;
}

TEST(CaptionFit, StepsAreTakenAsGivenAndNeverStall) {
  EXPECT_EQ(largestFittingSize(20, 8, 3, proportional, {150, 40}), 14);
  EXPECT_EQ(largestFittingSize(20, 8, 0, proportional, {150, 40}), 15);
}

}  // namespace
}  // namespace zentavi
