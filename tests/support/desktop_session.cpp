/*
 * Builds a test desktop in the order its parts need: the display, the service's port and service,
 * the sandbox environment, then an X client on the display. launch() starts the program with an
 * environment aimed at that display and proxy. The destructor resets its parts in a fixed order:
 * the program, the X client, the service, the display, the sandbox. awaitWindow, awaitActive and
 * hoverList poll the X client and the service's request log until a condition holds or time runs
 * out.
 */
#include "tests/support/desktop_session.h"

#include "tests/support/list_links.h"
#include "tests/support/wait.h"

namespace zentavi::test {

DesktopSession::DesktopSession(const DesktopSetup& setup) : setup_(setup) {
  display_ = std::make_unique<VirtualDisplay>(setup.display);
  // A launched service listens on port 80 under its name; a service left down gets a free loopback
  // port now, so the proxy address the program receives stays right once startService() runs.
  if (!setup.serviceLauncher.empty())
    servicePort_ = 80;
  else if (!setup.serviceUp)
    servicePort_ = unusedLoopbackPort();
  // An up service with port 0 picks any port, read back in startService.
  if (setup.serviceUp) startService();
  sandbox_ = std::make_unique<SandboxEnvironment>();
  x_ = std::make_unique<XClient>(display_->name());
}

DesktopSession::~DesktopSession() {
  program_.reset();
  x_.reset();
  service_.reset();
  display_.reset();
  sandbox_.reset();
}

void DesktopSession::startService() {
  service_ = std::make_unique<ChannelService>(setup_.serviceRoot, servicePort_, setup_.serviceMedia,
                                              setup_.serviceLauncher, setup_.serviceAddress);
  // Replaces a requested port of 0 with the one the service chose, before proxy() reports it.
  servicePort_ = service_->port();
}

std::string DesktopSession::proxy() const {
  return setup_.serviceLauncher.empty() ? "http://127.0.0.1:" + std::to_string(servicePort_) : std::string();
}

void DesktopSession::launch(const std::vector<std::string>& argv, const Environment& extra) {
  Environment env = sandbox_->forChild(display_->name(), proxy());
  // An empty value removes the name, so a variable forChild set can be dropped.
  for (const auto& [name, value] : extra)
    if (value.empty())
      env.erase(name);
    else
      env[name] = value;
  program_ = std::make_unique<Process>(argv, env, Output::kStderrKept);
}

std::optional<Window> DesktopSession::awaitWindow(std::chrono::milliseconds timeout) {
  std::optional<Window> window;
  // Also stops once the program has exited, so a dead program returns nothing instead of waiting
  // out the timeout.
  waitUntil([&] { return (window = x_->windowOf(program_->pid())).has_value() || !program_->running(); },
            timeout);
  return window;
}

bool DesktopSession::awaitActive(Window window, std::chrono::milliseconds timeout) {
  return waitUntil([&] { return x_->activeWindow() == window; }, timeout);
}

std::size_t DesktopSession::listReports(const std::string& event) const {
  // The trailing "&" ends the event name, so one name does not match a longer one that starts with
  // it.
  return service_->requestsFor("/report?event=" + event + "&").size();
}

bool DesktopSession::hoverList(int x, int y, const std::string& link) {
  const std::string hovered = "list-hover&link=" + link;
  // Counted before moving, so only a new hover report counts as seen: with 2 earlier reports, a
  // third is needed.
  const std::size_t before = listReports(hovered);
  return pointUntilSeen(
      x, y, [this](int atX, int atY) { x_->movePointer(atX, atY); },
      [&] { return listReports(hovered) > before; }, 100ms, 200);
}

}  // namespace zentavi::test
