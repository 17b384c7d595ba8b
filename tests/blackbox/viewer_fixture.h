// The real viewer binary on a display of its own, with a window manager, the
// loopback channel service behind http_proxy and a private desktop. A web
// process that dies without the test asking for it fails the test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tests/support/desktop_session.h"
#include "tests/support/list_links.h"
#include "tests/support/wait.h"

namespace zentavi::test {

// How the viewer is started, where a test needs more than the usual.
struct Launch {
  std::vector<std::string> through;  // a command the viewer runs under
  Environment environment;           // added to the viewer's own; an empty value takes the name out
  bool serviceUp = true;             // false: nothing answers until startService()
  // Run on the private desktop before the viewer starts.
  std::function<void(const SandboxEnvironment&)> prepare;
  std::string media;  // the service's media folder (live channels, film, radio)
};

class ViewerTest : public ::testing::Test {
 protected:
  // Starts the display, the service and `program`, and waits for its window.
  void start(DisplayOptions options = {}, const std::string& serviceRoot = {},
             const std::string& program = VIEWER_PATH, const Launch& launch = {});
  // Brings up the service that start() left down, at the viewer's proxy address.
  void startService();
  // Stops the viewer and fails the test if one of its web processes crashed
  // or went over its memory limit, unless the test allowed it.
  void TearDown() override;
  // The test ends web processes itself, or makes them die: their deaths
  // are no failure.
  void allowWebProcessDeaths() { webProcessDeathsAllowed_ = true; }

  // A point of the main window's client area, on the screen.
  int screenX(int clientX) const { return client_.left + clientX; }
  int screenY(int clientY) const { return client_.top + clientY; }
  Rect client() { return x().rootGeometry(window_); }

  // Waits for the list page to report `event` (focus, blur, click) `count` times.
  bool listReported(const std::string& event, std::size_t count = 1);
  std::size_t listReports(const std::string& event) const;
  // Rests the pointer on the list's link `channel<n>` until the page says so
  // (so the engine has reported it as the status text), then clicks it.
  void pickChannel(int n);
  // A channel loaded ahead of its pick plays before its page learns it is in
  // sight, and until then the engine refuses that page what needs a visible
  // one (fullscreen): input meant for the channel waits for this report.
  bool channelShown(int n) { return listReported("channel-shown&id=" + std::to_string(n)); }
  // Moves the pointer to a screen point until the list reports the pointer
  // over `link` (an element id, or "none" off the links).
  bool hoverList(int screenXAt, int screenYAt, const std::string& link);
  // Where the list pane's n-th link is on screen.
  int listLinkX() { return ListLinks::inViewer(client()).x; }
  int listLinkY(int n) const { return ListLinks::inViewer(client_).y(n); }
  // The number of the viewer's windows that are on screen.
  std::size_t viewerWindows() { return x().countWindowsOf(viewer().pid()); }

  // Waits until the screen shows the split for the current client size, with
  // a channel in the player: the last columns of the player and the first of
  // the list, near the bottom.
  void expectSplitOnScreen();

  // The list's reports so far, for failure messages.
  std::string reportLog() const;
  void expectExitsWith(int status);

  XClient& x() { return session_->x(); }
  Process& viewer() { return session_->program(); }
  ChannelService& service() { return session_->service(); }
  Window window() const { return window_; }
  SandboxEnvironment& sandbox() { return session_->sandbox(); }

 private:
  std::unique_ptr<DesktopSession> session_;
  Window window_ = 0;
  Rect client_;
  bool webProcessDeathsAllowed_ = false;
};

}  // namespace zentavi::test
