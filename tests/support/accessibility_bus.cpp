#include "tests/support/accessibility_bus.h"

#include <sstream>
#include <stdexcept>

#include "tests/support/wait.h"

namespace zentavi::test {

// Without a display the bus is found through the session bus alone, so it
// can start before the display has any client.
AccessibilityBus::AccessibilityBus(const std::string& runtimeDir) : runtimeDir_(runtimeDir) {
  launcher_ = std::make_unique<Process>(
      std::vector<std::string>{ATSPI_BUS_LAUNCHER_PATH, "--launch-immediately"}, environment());
  // The launcher takes its name on the session bus once the bus it starts is up.
  const bool up = waitUntil([this] {
    return !sessionBus_
                .gdbus({"call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                        "--method", "org.a11y.Bus.GetAddress"})
                .empty();
  });
  if (!up) throw std::runtime_error("the accessibility bus did not start");
}

AccessibilityBus::~AccessibilityBus() = default;

Environment AccessibilityBus::environment() const {
  Environment env;
  env["PATH"] = "/usr/bin:/bin";
  env["XDG_RUNTIME_DIR"] = runtimeDir_;
  env["DBUS_SESSION_BUS_ADDRESS"] = sessionBus_.address();
  env["LANG"] = "C.UTF-8";
  return env;
}

std::vector<std::string> AccessibilityBus::ask(const std::vector<std::string>& arguments) const {
  std::vector<std::string> argv{TIMEOUT_PATH, "30", PYTHON3_PATH, "-W", "ignore", ATSPI_CLIENT_PATH};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const auto run = runToEnd(argv, environment(), 40s);
  std::istringstream output(run ? run->output : std::string());
  std::vector<std::string> lines;
  for (std::string line; std::getline(output, line);) lines.push_back(line);
  return lines;
}

}  // namespace zentavi::test
