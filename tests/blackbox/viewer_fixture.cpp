/*
 * Each test gets a fresh desktop session from start(), which every other helper relies on since
 * they all go through `session_`. The viewer runs behind an optional wrapper command, and start()
 * waits for its window and, with a window manager, for focus. The list pane is driven by the
 * pointer and observed through the report requests it sends to the service. TearDown stops the
 * viewer and checks its stderr for web process deaths the test did not allow.
 */
#include "tests/blackbox/viewer_fixture.h"

#include "tests/service/pages.h"
#include "tests/support/web_process_deaths.h"

namespace zentavi::test {

void ViewerTest::start(DisplayOptions options, const std::string& serviceRoot, const std::string& program,
                       const Launch& launch) {
  // Replaces any earlier session, so a test may call TearDown() and start() again.
  session_ = std::make_unique<DesktopSession>(DesktopSetup{.display = options,
                                                           .serviceRoot = serviceRoot,
                                                           .serviceMedia = launch.media,
                                                           .serviceUp = launch.serviceUp,
                                                           .serviceLauncher = {},
                                                           .serviceAddress = {}});
  if (launch.prepare) launch.prepare(session_->sandbox());
  // The wrapper comes first and the program last, so a wrapper ending in `exec "$0"` runs the
  // viewer as its `$0`.
  std::vector<std::string> argv = launch.through;
  argv.push_back(program);
  session_->launch(argv, launch.environment);
  const auto window = session_->awaitWindow(20s);
  // Checked before the window, so an early exit is reported with its status rather than as a
  // missing window.
  ASSERT_TRUE(viewer().running()) << "exited with " << *viewer().exitStatus();
  ASSERT_TRUE(window) << "no window appeared";
  window_ = *window;
  // Stored once; listLinkY() and the off-link point keep using this geometry after later resizes.
  client_ = x().rootGeometry(window_);
  // Keys go to the window that has the focus: wait until it is ours.
  if (options.windowManager) {
    ASSERT_TRUE(session_->awaitActive(window_, 20s)) << "never became active";
  }
}

void ViewerTest::startService() { session_->startService(); }

void ViewerTest::TearDown() {
  if (session_ && session_->launched()) {
    viewer().stop();
    if (!webProcessDeathsAllowed_) expectNoUnaskedWebProcessDeaths(viewer().stderrLines());
  }
  // Resetting makes a second TearDown() call a no-op, as when a test has already called it.
  session_.reset();
}

std::size_t ViewerTest::listReports(const std::string& event) const { return session_->listReports(event); }

bool ViewerTest::listReported(const std::string& event, std::size_t count) {
  return waitUntil([&] { return listReports(event) >= count; });
}

bool ViewerTest::hoverList(int screenXAt, int screenYAt, const std::string& link) {
  return session_->hoverList(screenXAt, screenYAt, link);
}

// The page reports only a change of the element under the pointer: first off
// the links, then onto the channel.
void ViewerTest::pickChannel(int n) {
  // Moving off the links first makes the next hover a change, which the page reports.
  ASSERT_TRUE(hoverList(listLinkX(), ListLinks::inViewer(client_).offY, "none")) << reportLog();
  ASSERT_TRUE(hoverList(listLinkX(), listLinkY(n), "channel" + std::to_string(n)))
      << "the list never saw the pointer on channel" << n << "\n"
      << reportLog();
  x().click(listLinkX(), listLinkY(n));
}

void ViewerTest::expectSplitOnScreen() {
  const Colour list = colourFromHex(kListColour), channel = colourFromHex(kChannelColour);
  Rect c;
  const bool shown = waitUntil([&] {
    c = client();
    // Example: a 1013x626 client at 0,0 gives y 606 and split 803, so pixel 802 must be channel
    // and 803 list.
    const int y = c.top + c.height - 20;
    const int split = c.left + c.width - 210;
    return x().pixel(split - 1, y).near(channel) && x().pixel(split, y).near(list) &&
           x().pixel(split - 100, y).near(channel) && x().pixel(c.left + c.width - 2, y).near(list) &&
           x().pixel(split, c.top + 30).near(list);
  });
  EXPECT_TRUE(shown) << "client " << c.width << "x" << c.height;
}

std::string ViewerTest::reportLog() const {
  std::string log;
  for (const Request& r : session_->service().requestsFor("/report?event="))
    log += r.uri.substr(r.uri.find("event=") + 6) + " @" + std::to_string(r.microseconds / 1000) + "ms\n";
  return log;
}

void ViewerTest::expectExitsWith(int status) {
  const auto exit = viewer().waitForExit(20s);
  ASSERT_TRUE(exit.has_value()) << "still running";
  EXPECT_EQ(*exit, status);
}

}  // namespace zentavi::test
