/*
 * Runs both new-window handlers over the same status texts, seven cases each, with gtest's
 * Combine. Each case sets only the list's status and fixes the player's status to a different
 * address. This shows which status a handler reads and what it sends to the player. The handlers
 * must refuse the window, return false and send nothing to the list.
 */
#include "panes/channel_selection.h"

#include <gtest/gtest.h>

#include <ostream>

#include "tests/unit/fake_controls.h"

namespace zentavi {
namespace {

using test::FakeControls;

struct SelectionCase {
  const char* name;
  std::optional<std::string> listStatus;
  std::vector<std::string> playerSentTo;
};

std::ostream& operator<<(std::ostream& out, const SelectionCase& c) { return out << c.name; }

// Each parameter pairs one handler with one case.
struct SelectionTest : ::testing::TestWithParam<std::tuple<Handler, SelectionCase>> {};

// Both handlers read the list's status text, never the player's own, and
// answer false whatever the text.
TEST_P(SelectionTest, SendsThePlayerToTheListsStatusTextAndRefusesTheWindow) {
  const auto& [handler, c] = GetParam();
  FakeControls controls;
  controls.list.status = c.listStatus;
  // If this address showed up in sentTo, the handler would have read the player's status instead
  // of the list's.
  controls.player.status = "http://live.zentavi.example/popup.html";
  EXPECT_EQ(handler(controls), false);
  EXPECT_EQ(controls.player.sentTo, c.playerSentTo);
  EXPECT_TRUE(controls.list.sentTo.empty());
}

// With no status, the player is sent an empty address. Script addresses and local files are sent
// nowhere.
const SelectionCase kSelections[] = {
    {"AChannelLink",
     "http://live.zentavi.example/play.asp?id=3",
     {"http://live.zentavi.example/play.asp?id=3"}},
    {"NoStatusText", std::nullopt, {""}},
    {"AMessageNotAnAddress", "完成", {"完成"}},
    {"HttpsLink", "https://live.zentavi.example/a", {"https://live.zentavi.example/a"}},
    {"AScriptAddress", "javascript:alert(document.cookie)", {}},
    {"AScriptAddressWithATab", " java\tscript:alert(1)", {}},
    {"ALocalFile", "file:///etc/passwd", {}},
};

INSTANTIATE_TEST_SUITE_P(BothHandlers, SelectionTest,
                         ::testing::Combine(::testing::Values(&onListPaneNewWindow, &onPlayerNewWindow),
                                            ::testing::ValuesIn(kSelections)),
                         [](const auto& test) {
                           // Test names come out as, for example, "List_AChannelLink" or
                           // "Player_ALocalFile".
                           const char* who =
                               std::get<0>(test.param) == &onListPaneNewWindow ? "List" : "Player";
                           return std::string(who) + "_" + std::get<1>(test.param).name;
                         });

// With hasPanes false, both handlers still return false.
TEST(ChannelSelection, WithoutPanesTheWindowIsStillRefused) {
  FakeControls controls;
  controls.hasPanes = false;
  EXPECT_EQ(onListPaneNewWindow(controls), false);
  EXPECT_EQ(onPlayerNewWindow(controls), false);
}

}  // namespace
}  // namespace zentavi
