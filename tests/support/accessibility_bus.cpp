#include "tests/support/accessibility_bus.h"

#include <unistd.h>

#include <sstream>
#include <stdexcept>

#include "tests/support/pipe_line.h"
#include "tests/support/wait.h"

namespace zentavi::test {
namespace {

std::string readAll(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

}  // namespace

// Without a display the bus is found through the session bus alone, so it
// can start before the display has any client.
AccessibilityBus::AccessibilityBus(const std::string& runtimeDir) : runtimeDir_(runtimeDir) {
  sessionBus_ = std::make_unique<Process>(
      std::vector<std::string>{DBUS_DAEMON_PATH, "--session", "--nofork", "--print-address=1"},
      currentEnvironment(), true);
  address_ = readPipeLine(sessionBus_->stdoutFd());
  if (address_.empty()) throw std::runtime_error("no session bus");
  launcher_ = std::make_unique<Process>(
      std::vector<std::string>{ATSPI_BUS_LAUNCHER_PATH, "--launch-immediately"}, environment());
  // The launcher takes its name on the session bus once the bus it starts is up.
  const bool up = waitUntil([this] {
    Process check({DBUS_SEND_PATH, "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                   "org.a11y.Bus.GetAddress"},
                  environment(), true);
    readAll(check.stdoutFd());
    return check.waitForExit(5s) == 0;
  });
  if (!up) throw std::runtime_error("the accessibility bus did not start");
}

AccessibilityBus::~AccessibilityBus() {
  launcher_.reset();
  sessionBus_.reset();
}

Environment AccessibilityBus::environment() const {
  Environment env;
  env["PATH"] = "/usr/bin:/bin";
  env["XDG_RUNTIME_DIR"] = runtimeDir_;
  env["DBUS_SESSION_BUS_ADDRESS"] = address_;
  env["LANG"] = "C.UTF-8";
  return env;
}

std::vector<std::string> AccessibilityBus::ask(const std::vector<std::string>& arguments) const {
  std::vector<std::string> argv{TIMEOUT_PATH, "30", PYTHON3_PATH, "-W", "ignore", ATSPI_CLIENT_PATH};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  Process client(argv, environment(), true);
  std::istringstream output(readAll(client.stdoutFd()));
  client.waitForExit(5s);
  std::vector<std::string> lines;
  for (std::string line; std::getline(output, line);) lines.push_back(line);
  return lines;
}

}  // namespace zentavi::test
