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
};

TEST_F(RecoveryTest, AKilledPaneComesBackAndTheOtherIsLeftAlone) {
  start();
  ASSERT_TRUE(listReported("list-ready"));
  ASSERT_TRUE(waitUntil([&] { return webProcesses().size() == 1; }));
  const pid_t list = webProcesses()[0];  // the player has loaded nothing yet
  pickChannel(1);
  ASSERT_TRUE(listReported("channel-ready&id=1"));
  ASSERT_TRUE(waitUntil([&] { return webProcesses().size() == 2; }));
  const pid_t player = webProcesses()[1];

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

TEST_F(RecoveryTest, APaneThatKeepsDyingIsLeftAloneAfterAFewTries) {
  start();
  ASSERT_TRUE(listReported("list-ready"));
  for (std::size_t load = 2; load <= 4; ++load) {
    ASSERT_TRUE(waitUntil([&] { return webProcesses().size() == 1; }));
    kill(webProcesses()[0], SIGKILL);
    ASSERT_TRUE(listReported("list-ready", load)) << "try " << load - 1;
  }
  ASSERT_TRUE(waitUntil([&] { return webProcesses().size() == 1; }));
  kill(webProcesses()[0], SIGKILL);
  // A fourth try would come within 4 s; twice that passes without one.
  EXPECT_FALSE(waitUntil([&] { return listReports("list-ready") > 4; }, 8s)) << reportLog();
  EXPECT_TRUE(viewer().running());
}

}  // namespace
}  // namespace zentavi::test
