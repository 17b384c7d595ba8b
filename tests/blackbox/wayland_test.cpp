// The real viewer as a native Wayland client of sway, with nothing of X11
// anywhere: it starts, loads the list, plays a picked channel, keeps the
// split when the compositor resizes it, and Esc closes it.
#include <gtest/gtest.h>

#include <memory>

#include "tests/service/pages.h"
#include "tests/support/channel_service.h"
#include "tests/support/list_links.h"
#include "tests/support/process.h"
#include "tests/support/sandbox_env.h"
#include "tests/support/wait.h"
#include "tests/support/wayland_session.h"
#include "tests/support/web_process_deaths.h"

namespace zentavi::test {
namespace {

class WaylandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sandbox_ = std::make_unique<SandboxEnvironment>();
    giveToTestUser(sandbox_->root());
    session_ = std::make_unique<WaylandSession>(sandbox_->root() + "/runtime");
    service_ = std::make_unique<ChannelService>();
    Environment env = sandbox_->forChild("", service_->proxy());
    env.erase("DISPLAY");
    env["GDK_BACKEND"] = "wayland";
    for (const auto& [name, value] : session_->clientEnvironment()) env[name] = value;
    viewer_ = std::make_unique<Process>(asTestUser({VIEWER_PATH}), env, Output::kStderrKept);
    // Keys go to the focused window: wait until it is the viewer's.
    ASSERT_TRUE(waitUntil([this] {
      const auto w = window();
      return (w && w->focused) || !viewer_->running();
    })) << "no focused window appeared";
    ASSERT_TRUE(viewer_->running()) << "exited with " << *viewer_->exitStatus();
  }

  // None of these tests ends a web process: a death fails it, as in the
  // X11 tests.
  void TearDown() override {
    if (viewer_) {
      viewer_->stop();
      expectNoUnaskedWebProcessDeaths(viewer_->stderrLines());
    }
    viewer_.reset();
    service_.reset();
    session_.reset();
    sandbox_.reset();
  }

  std::optional<SwayWindow> window() const { return session_->windowOf(viewer_->pid()); }
  Rect content() const { return window().value_or(SwayWindow{}).content; }

  std::size_t reports(const std::string& event) const {
    return service_->requestsFor("/report?event=" + event + "&").size();
  }
  bool reported(const std::string& event) const {
    return waitUntil([&] { return reports(event) > 0; });
  }

  // Each move goes through swaymsg, slower than X's: fewer, longer waits.
  bool hoverList(int x, int y, const std::string& link) {
    const std::string hovered = "list-hover&link=" + link;
    const std::size_t before = reports(hovered);
    return pointUntilSeen(
        x, y, [this](int atX, int atY) { session_->movePointer(atX, atY); },
        [&] { return reports(hovered) > before; }, 200ms, 100);
  }

  void pickChannel(int n) {
    const ListLinks links = ListLinks::inViewer(content());
    ASSERT_TRUE(hoverList(links.x, links.offY, "none"));
    ASSERT_TRUE(hoverList(links.x, links.y(n), "channel" + std::to_string(n)))
        << "the list never saw the pointer";
    session_->click(links.x, links.y(n));
  }

  // Waits until the screen shows the list's 210 px at the right of the
  // window's content and the channel to their left.
  void expectSplitOnScreen() {
    const Colour list = colourFromHex(kListColour), channel = colourFromHex(kChannelColour);
    Rect c;
    const bool shown = waitUntil([&] {
      c = content();
      const auto shot = session_->screenshot();
      if (!shot) return false;
      const int y = c.top + c.height - 20, split = c.left + c.width - 210;
      return shot->pixel(split - 1, y).near(channel) && shot->pixel(split, y).near(list) &&
             shot->pixel(split - 100, y).near(channel) && shot->pixel(c.left + c.width - 2, y).near(list) &&
             shot->pixel(split, c.top + 30).near(list);
    });
    EXPECT_TRUE(shown) << "content " << c.left << "," << c.top << " " << c.width << "x" << c.height;
  }

  std::unique_ptr<SandboxEnvironment> sandbox_;
  std::unique_ptr<WaylandSession> session_;
  std::unique_ptr<ChannelService> service_;
  std::unique_ptr<Process> viewer_;
};

TEST_F(WaylandTest, StartsAndLoadsTheList) {
  EXPECT_TRUE(service_->waitForRequest("/index.asp?action=list"));
  EXPECT_TRUE(reported("list-ready"));
}

TEST_F(WaylandTest, PickedChannelPlays) {
  ASSERT_TRUE(reported("list-ready"));
  pickChannel(2);
  EXPECT_TRUE(reported("playing&id=2"));
}

TEST_F(WaylandTest, ResizeKeepsTheListAtTheRight) {
  ASSERT_TRUE(reported("list-ready"));
  pickChannel(1);
  ASSERT_TRUE(reported("channel-ready&id=1"));
  expectSplitOnScreen();

  const std::string self = "[pid=" + std::to_string(viewer_->pid()) + "] ";
  session_->swaymsg({self + "floating enable, resize set 700 400, move position 100 50"});
  ASSERT_TRUE(waitUntil([&] { return content() == Rect{100, 50, 700, 400}; })) << "not resized";
  expectSplitOnScreen();

  session_->swaymsg({self + "resize set 1000 700, move position 200 100"});
  ASSERT_TRUE(waitUntil([&] { return content() == Rect{200, 100, 1000, 700}; })) << "not resized";
  expectSplitOnScreen();
}

TEST_F(WaylandTest, EscapeExitsWithZero) {
  ASSERT_TRUE(reported("list-ready"));
  session_->key("Escape");
  const auto exit = viewer_->waitForExit(20s);
  ASSERT_TRUE(exit.has_value()) << "still running";
  EXPECT_EQ(*exit, 0);
}

}  // namespace
}  // namespace zentavi::test
