// A program on a desktop of its own, as the black-box tests and the bench
// run one: a virtual display with a window manager, the loopback channel
// service, a private desktop environment, and the program, watched and
// driven as a person at the display would.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/channel_service.h"
#include "tests/support/process.h"
#include "tests/support/sandbox_env.h"
#include "tests/support/virtual_display.h"
#include "tests/support/x_client.h"

namespace zentavi::test {

struct DesktopSetup {
  DisplayOptions display;
  std::string serviceRoot;   // files replacing the service's pages; empty for none
  std::string serviceMedia;  // the demo's media folder; empty for none
  bool serviceUp = true;     // false: nothing answers at the proxy's address until startService()
  // Not empty: what starts the service elsewhere, listening at
  // `serviceAddress` on port 80, where programs find it by its name rather
  // than through the proxy.
  std::vector<std::string> serviceLauncher;
  std::string serviceAddress;
};

class DesktopSession {
 public:
  explicit DesktopSession(const DesktopSetup& setup);
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;
  ~DesktopSession();  // the program first, then the service, the display and the desktop's folder

  // Brings up the service that was left down, at the proxy's address.
  void startService();
  // The loopback proxy programs send http through; empty when they find the
  // service by name.
  std::string proxy() const;

  // Starts `argv` with the desktop's environment, `extra` added (an empty
  // value takes the name out). Its stderr is kept: program().stderrLines().
  void launch(const std::vector<std::string>& argv, const Environment& extra = {});
  bool launched() const { return program_ != nullptr; }
  // The program's first window on screen; nothing when the program exited or
  // none came within `timeout`.
  std::optional<Window> awaitWindow(std::chrono::milliseconds timeout);
  // Waits for the window manager to make `window` the active one, which is
  // where keys go and where a first click is not taken for focusing.
  bool awaitActive(Window window, std::chrono::milliseconds timeout);

  // How often the list page reported `event` ("list-ready", …).
  std::size_t listReports(const std::string& event) const;
  // Moves the pointer to a screen point until the list reports the pointer
  // over `link` (an element id, or "none" off the links).
  bool hoverList(int x, int y, const std::string& link);

  XClient& x() { return *x_; }
  ChannelService& service() { return *service_; }
  const ChannelService& service() const { return *service_; }
  SandboxEnvironment& sandbox() { return *sandbox_; }
  Process& program() { return *program_; }
  const Process& program() const { return *program_; }

 private:
  DesktopSetup setup_;
  int servicePort_ = 0;
  std::unique_ptr<VirtualDisplay> display_;
  std::unique_ptr<ChannelService> service_;
  std::unique_ptr<SandboxEnvironment> sandbox_;
  std::unique_ptr<XClient> x_;
  std::unique_ptr<Process> program_;
};

}  // namespace zentavi::test
