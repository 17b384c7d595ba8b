/*
 * Tests the resize rule. splitPosition gives where the player ends and the list begins. onResize
 * writes the player and list rectangles through Controls so that the list keeps 210 pixels at the
 * right and both fill the client height. FakeControls clamps and logs each write, so the tests can
 * check both the final rectangles and the order of the writes.
 */
#include "shell/layout.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

#include "tests/unit/fake_controls.h"

namespace zentavi {

// Prints a Rect as {left, top, width, height} so failed comparisons can be read. It is in zentavi
// so that argument-dependent lookup finds it for Rect.
std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "{" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << "}";
}

namespace {

using test::FakeControls;

TEST(Layout, TheSplitIsTheClientWidthLess210ThroughADouble) {
  // The split is the width less 210, with no clamping: 150 gives -60 and 0 gives -210. INT_MAX
  // gives INT_MAX - 210 exactly, since the subtraction can't overflow.
  const std::pair<int, int> cases[] = {{1013, 803}, {211, 1},  {210, 0},
                                       {150, -60},  {0, -210}, {INT_MAX, INT_MAX - 210}};
  for (const auto& [clientWidth, split] : cases) EXPECT_EQ(splitPosition(clientWidth), split) << clientWidth;
}

struct ResizeCase {
  Size client;
  Rect player;
  Rect list;
};

std::ostream& operator<<(std::ostream& out, const ResizeCase& c) {
  return out << c.client.width << "x" << c.client.height;
}

class ResizeTest : public ::testing::TestWithParam<ResizeCase> {};

// The design rectangles go in; what the handler leaves is checked whole, so a
// write to the wrong control or a field it must not touch shows.
TEST_P(ResizeTest, TheListKeeps210PixelsAtTheRightAndBothTakeTheFullHeight) {
  FakeControls controls;
  controls.client = GetParam().client;
  // In the design rectangles the player is 800 wide and the list starts at 808, so the expected
  // values show that each was rewritten.
  controls.rects = {{ControlId::WebsiteButton, {796, 0, 211, 24}},
                    {ControlId::ListPane, {808, 0, 210, 600}},
                    {ControlId::Player, {0, 0, 800, 600}}};
  // onResize gives no Answer.
  EXPECT_EQ(onResize(controls), std::nullopt);
  EXPECT_EQ(controls.rect(ControlId::Player), GetParam().player);
  EXPECT_EQ(controls.rect(ControlId::ListPane), GetParam().list);
  EXPECT_EQ(controls.rect(ControlId::WebsiteButton), (Rect{796, 0, 211, 24})) << "the button never moves";
}

// At width 150 the split is -60: the clamp turns the player's width into 0, while the list's left
// stays at -60. At INT_MAX by 40000, the clamp in setRect caps the player's width and height and
// the list's left and height at kCoordinateLimit.
INSTANTIATE_TEST_SUITE_P(ClientSizes, ResizeTest,
                         ::testing::Values(ResizeCase{{1013, 626}, {0, 0, 803, 626}, {803, 0, 210, 626}},
                                           ResizeCase{{1000, 580}, {0, 0, 790, 580}, {790, 0, 210, 580}},
                                           ResizeCase{{210, 100}, {0, 0, 0, 100}, {0, 0, 210, 100}},
                                           ResizeCase{{150, 0}, {0, 0, 0, 0}, {-60, 0, 210, 0}},
                                           ResizeCase{{INT_MAX, 40000},
                                                      {0, 0, kCoordinateLimit, kCoordinateLimit},
                                                      {kCoordinateLimit, 0, 210, kCoordinateLimit}}),
                         [](const auto& test) {
                           // Names each case by its client size, such as 1013x626, which uses only
                           // characters that gtest accepts in a name.
                           return std::to_string(test.param.client.width) + "x" +
                                  std::to_string(test.param.client.height);
                         });

// Player width, player height, list height, list left: each write is in
// place before the next reads.
TEST(Layout, WritesInTheOrderOfTheRule) {
  FakeControls controls;
  controls.client = {1000, 580};
  // This test gives no button rectangle, so the log shows only the two panes.
  controls.rects = {{ControlId::ListPane, {808, 0, 210, 600}}, {ControlId::Player, {0, 0, 800, 600}}};
  onResize(controls);
  // The player's first write keeps its old height of 600, and the list's first keeps its old left
  // of 808, since each step changes one field of what it read back.
  const std::vector<FakeControls::Write> expected = {
      {ControlId::Player, {0, 0, 790, 600}},
      {ControlId::Player, {0, 0, 790, 580}},
      {ControlId::ListPane, {808, 0, 210, 580}},
      {ControlId::ListPane, {790, 0, 210, 580}},
  };
  EXPECT_EQ(controls.writes, expected);
}

}  // namespace
}  // namespace zentavi
