// Picking a channel from the keyboard: Tab into the list, arrow keys among
// its links, Enter plays the focused channel, wherever the pointer rests.
#include <ostream>

#include "tests/blackbox/viewer_fixture.h"

namespace zentavi::test {
namespace {

struct KeyboardPick {
  std::vector<const char*> arrows;
  int focused;               // the channel the arrows end on
  int pointerRest;           // another channel, under the resting pointer
  bool pointerLast = false;  // the pointer comes to rest there after the arrows, not before
};
std::ostream& operator<<(std::ostream& out, const KeyboardPick& p) {
  for (const char* a : p.arrows) out << a << ' ';
  return out << "-> channel" << p.focused << ", pointer on channel" << p.pointerRest
             << (p.pointerLast ? " last" : "");
}

class KeyboardPickTest : public ViewerTest, public ::testing::WithParamInterface<KeyboardPick> {
 protected:
  // The list also reports which link has the focus.
  void startWithFocusReports() { start({}, std::string(LIST_FIXTURES) + "/focus-report"); }
  bool linkFocused(int n) { return listReported("link-focus&link=channel" + std::to_string(n)); }
  // Tab into the list and Down to its first link.
  void focusTheFirstLink() {
    startWithFocusReports();
    ASSERT_TRUE(listReported("list-ready"));
    x().key("Tab");
    ASSERT_TRUE(listReported("list-focus")) << reportLog();
    x().key("Down");
    ASSERT_TRUE(linkFocused(1)) << reportLog();
  }
};

TEST_P(KeyboardPickTest, EnterPlaysTheFocusedChannelNotTheOneUnderThePointer) {
  const KeyboardPick& pick = GetParam();
  startWithFocusReports();
  ASSERT_TRUE(listReported("list-ready"));
  const std::string rest = "channel" + std::to_string(pick.pointerRest);
  if (!pick.pointerLast) {
    ASSERT_TRUE(hoverList(listLinkX(), listLinkY(pick.pointerRest), rest)) << reportLog();
  }
  x().key("Tab");  // player -> list
  ASSERT_TRUE(listReported("list-focus")) << reportLog();
  for (const char* arrow : pick.arrows) x().key(arrow);
  ASSERT_TRUE(linkFocused(pick.focused)) << reportLog();
  if (pick.pointerLast) {
    ASSERT_TRUE(hoverList(listLinkX(), listLinkY(pick.pointerRest), rest)) << reportLog();
  }
  x().key("Return");
  ASSERT_TRUE(service().waitForRequest("/play.asp?id=" + std::to_string(pick.focused))) << reportLog();
  ASSERT_TRUE(listReported("playing&id=" + std::to_string(pick.focused))) << reportLog();
  // The resting pointer's channel may have been loaded ahead, out of sight;
  // it never played.
  EXPECT_EQ(listReports("playing&id=" + std::to_string(pick.pointerRest)), 0u);
  EXPECT_EQ(viewerWindows(), 1u);
  EXPECT_EQ(service().requestsFor("index.asp?action=list").size(), 1u) << "the list pane left its list";
}

INSTANTIATE_TEST_SUITE_P(Arrows, KeyboardPickTest,
                         ::testing::Values(KeyboardPick{{"Down"}, 1, 3}, KeyboardPick{{"Down", "Down"}, 2, 3},
                                           KeyboardPick{{"Down", "Down", "Down", "Up"}, 2, 1},
                                           KeyboardPick{{"Down", "Down"}, 2, 3, true}),
                         [](const auto& p) {
                           return "Channel" + std::to_string(p.param.focused) + "PointerOn" +
                                  std::to_string(p.param.pointerRest) + (p.param.pointerLast ? "Last" : "");
                         });

using KeyboardFocusTest = KeyboardPickTest;

// The arrows tell what comes next: the focused channel loads out of sight,
// waiting to play, and Enter shows that very page.
TEST_F(KeyboardFocusTest, TheFocusedChannelIsPreparedAndEnterShowsIt) {
  ASSERT_NO_FATAL_FAILURE(focusTheFirstLink());
  ASSERT_TRUE(listReported("channel-ready&id=1")) << "not prepared\n" << reportLog();
  EXPECT_EQ(listReports("playing&id=1"), 0u) << "played before the pick";
  x().key("Return");
  ASSERT_TRUE(listReported("playing&id=1")) << reportLog();
  EXPECT_EQ(service().requestsFor("/play.asp?id=1").size(), 1u) << "the page was asked for again";
}

// Tab leaves the list for the button whatever link has the focus, and comes
// back to it: the arrows never take Tab's place.
TEST_F(KeyboardFocusTest, TabStillLeavesTheListFromAFocusedLink) {
  ASSERT_NO_FATAL_FAILURE(focusTheFirstLink());
  x().key("Tab");
  ASSERT_TRUE(listReported("list-blur")) << reportLog() << "list -> button";
  x().key("Tab", {"shift"});
  ASSERT_TRUE(listReported("list-focus", 2)) << reportLog() << "button -> list";
  // The focused channel may have been loaded ahead, out of sight; nothing
  // was picked, so nothing played.
  EXPECT_EQ(listReports("playing"), 0u);
}

}  // namespace
}  // namespace zentavi::test
