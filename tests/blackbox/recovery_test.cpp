// A pane whose web process dies or hangs gets its page back by itself, and
// the other pane is not disturbed.
#include <signal.h>

#include "tests/blackbox/viewer_fixture.h"
#include "tests/support/process_tree.h"

namespace zentavi::test {
namespace {

class RecoveryTest : public ViewerTest {
 protected:
  std::vector<pid_t> webProcesses() { return webProcessesOf(viewer().pid()); }
  // The pane processes once both run: the list's starts first, the player's
  // once the list has loaded.
  std::pair<pid_t, pid_t> listAndPlayer() {
    EXPECT_TRUE(waitUntil([&] { return webProcesses().size() == 2; }));
    const auto p = webProcesses();
    return p.size() == 2 ? std::pair(p[0], p[1]) : std::pair(0, 0);
  }
  // The one web process besides `other`'s, once there are two.
  pid_t besides(pid_t other) {
    pid_t found = 0;
    EXPECT_TRUE(waitUntil([&] {
      const auto p = webProcesses();
      if (p.size() != 2 || (p[0] != other && p[1] != other)) return false;
      found = p[0] == other ? p[1] : p[0];
      return true;
    }));
    return found;
  }
};

TEST_F(RecoveryTest, AKilledPaneComesBackAndTheOtherIsLeftAlone) {
  allowWebProcessDeaths();
  start();
  ASSERT_TRUE(listReported("list-ready"));
  const pid_t list = listAndPlayer().first;
  ASSERT_NE(list, 0);
  pickChannel(1);
  ASSERT_TRUE(listReported("channel-ready&id=1"));
  // The channel plays in the warm process, or in the one it was prepared in
  // while the pointer rested on it; a spare for the next rest may run beside.
  std::vector<pid_t> playing;
  ASSERT_TRUE(waitUntil([&] { return (playing = playingWebProcessesOf(viewer().pid())).size() == 1; }));
  const pid_t player = playing.front();
  ASSERT_GT(player, 0);  // kill(0) would end the test's whole process group
  ASSERT_NE(player, list);
  kill(list, SIGKILL);
  ASSERT_TRUE(listReported("list-ready", 2)) << "the list did not come back";
  EXPECT_EQ(service().requestsFor("play.asp?id=1").size(), 1u) << "the player was disturbed";

  kill(player, SIGKILL);
  ASSERT_TRUE(service().waitForRequest("play.asp?id=1", 2)) << "the player did not come back";
  ASSERT_TRUE(listReported("channel-ready&id=1", 2));
  EXPECT_EQ(service().requestsFor("index.asp?action=list").size(), 2u) << "the list was disturbed";
  // Both answer the pointer again.
  pickChannel(2);
  ASSERT_TRUE(service().waitForRequest("play.asp?id=2"));
}

TEST_F(RecoveryTest, AHungListIsEndedAndLoadedAgain) {
  start({}, std::string(LIST_FIXTURES) + "/busy");
  ASSERT_TRUE(listReported("list-ready"));
  pickChannel(1);
  EXPECT_TRUE(waitUntil([&] { return listReports("list-ready") >= 2; }, 40s)) << reportLog();
}

// The list is the only way to pick a channel: it keeps coming back, later
// each time (0.5, 1, 2, 4, then 8 s), and the player is never disturbed.
TEST_F(RecoveryTest, AListThatKeepsDyingKeepsComingBack) {
  allowWebProcessDeaths();
  start();
  ASSERT_TRUE(listReported("list-ready"));
  const pid_t player = listAndPlayer().second;
  ASSERT_NE(player, 0);
  for (std::size_t load = 2; load <= 6; ++load) {
    const pid_t list = besides(player);
    ASSERT_GT(list, 0);  // kill(0) would end the test's whole process group
    kill(list, SIGKILL);
    ASSERT_TRUE(listReported("list-ready", load)) << "death " << load - 1 << "\n" << reportLog();
  }
  EXPECT_TRUE(viewer().running());
  EXPECT_EQ(webProcesses().front(), player) << "the player was disturbed";
  pickChannel(2);
  EXPECT_TRUE(service().waitForRequest("play.asp?id=2"));
}

}  // namespace
}  // namespace zentavi::test
