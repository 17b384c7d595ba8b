// A Wayland desktop of the test's own: sway on its headless backend with one
// 1280x1024 output, run as an unprivileged user (sway refuses root), with a
// pointer and a keyboard on its seat. Windows, input and the screen go
// through sway's IPC, wtype and grim, as a person's would through the
// compositor.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "tests/support/process.h"
#include "tests/support/x_client.h"

namespace zentavi::test {

// The account GUI programs run as when the test runs as root; the set-up
// script creates it.
inline constexpr const char* kTestUser = "zentavi-test";

// Hands `folder` and everything in it to the test user when the test runs as
// root, so programs started through asTestUser() can write there.
void giveToTestUser(const std::string& folder);
// `argv` run as the test user when the test runs as root, else as it is.
std::vector<std::string> asTestUser(std::vector<std::string> argv);

// A screenshot, as grim took it.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  Colour pixel(int x, int y) const;
};

// A top-level window as sway sees it.
struct SwayWindow {
  Rect content;  // where its surface is on the output
  bool focused = false;
};

class WaylandSession {
 public:
  // `runtimeDir`: an XDG_RUNTIME_DIR the test user owns (mode 0700); the
  // compositor's sockets go there. Starts Xwayland too when `xwayland`.
  explicit WaylandSession(const std::string& runtimeDir, bool xwayland = false);
  WaylandSession(const WaylandSession&) = delete;
  WaylandSession& operator=(const WaylandSession&) = delete;
  ~WaylandSession();  // the seat's devices first, then the compositor

  // What a client needs to reach this compositor (and its X server, if any).
  Environment clientEnvironment() const;
  const std::string& xDisplay() const { return xDisplay_; }

  // Runs `swaymsg ARGS…`; its standard output, empty when it failed.
  std::string swaymsg(const std::vector<std::string>& args) const;
  // The mapped top-level window of process `pid`, if sway shows one.
  std::optional<SwayWindow> windowOf(pid_t pid) const;

  void movePointer(int x, int y) const;
  void click(int x, int y) const;
  // One key press and release, `key` named as xkbcommon names keysyms.
  void key(const std::string& key) const;
  std::optional<Screenshot> screenshot() const;

 private:
  std::string runtimeDir_;
  std::string configFile_;
  std::string ipcSocket_;
  std::string xDisplay_;
  std::unique_ptr<Process> compositor_;
  std::unique_ptr<Process> pointer_;
  std::unique_ptr<Process> keyboard_;
};

}  // namespace zentavi::test
