// The fixture's watch over the viewer's web processes: it keeps what the
// viewer writes to stderr, and a web process that crashed or went over its
// memory limit fails the test unless the test allowed it. The viewer's own
// line is stood in for by one the viewer's shell writes before the viewer
// starts, so that no real process has to die.
#include <gtest/gtest-spi.h>

#include "tests/blackbox/viewer_fixture.h"
#include "tests/support/web_process_deaths.h"

namespace zentavi::test {
namespace {

TEST(UnaskedWebProcessDeaths, AreTheCrashesAndTheProcessesOverTheirMemoryLimit) {
  const std::vector<std::string> lines{
      "zentavi-tv: the web process of the player crashed",
      "zentavi-tv: the web process of the channel list went over its memory limit",
      "zentavi-tv: the web process of the player was ended: it stopped answering",
      "zentavi-tv: pages run without the sandbox",
      "(WebKitWebProcess:42): GLib-WARNING **: the process crashed",
  };
  EXPECT_EQ(unaskedWebProcessDeaths(lines), (std::vector<std::string>{lines[0], lines[1]}));
}

class WebProcessWatchTest : public ViewerTest {
 public:
  // The viewer's stderr starts with `line`.
  void startSaying(const std::string& line) {
    Launch launch;
    launch.through = {"/bin/sh", "-c", "echo '" + line + "' >&2; exec \"$0\""};
    start({}, {}, VIEWER_PATH, launch);
  }
  void endTheViewer() { ViewerTest::TearDown(); }
};

// EXPECT_NONFATAL_FAILURE reaches the test only through a static.
WebProcessWatchTest* watched = nullptr;

TEST_F(WebProcessWatchTest, ACrashTheTestDidNotAllowFailsIt) {
  startSaying("zentavi-tv: the web process of the player crashed");
  watched = this;
  EXPECT_NONFATAL_FAILURE(watched->endTheViewer(), "zentavi-tv: the web process of the player crashed");
}

TEST_F(WebProcessWatchTest, ACrashTheTestAllowedDoesNot) {
  startSaying("zentavi-tv: the web process of the player crashed");
  allowWebProcessDeaths();
  endTheViewer();
}

TEST_F(WebProcessWatchTest, AProcessTheViewerEndedItselfDoesNot) {
  startSaying("zentavi-tv: the web process of the player was ended: it stopped answering");
  endTheViewer();
}

}  // namespace
}  // namespace zentavi::test
