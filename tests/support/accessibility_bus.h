// A private session bus with an accessibility bus behind it, as a desktop
// with a screen reader has, and a client that asks it what a screen reader
// would (tests/blackbox/atspi_client.py).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/session_bus.h"

namespace zentavi::test {

class AccessibilityBus {
 public:
  // `runtimeDir` holds the accessibility bus's socket.
  explicit AccessibilityBus(const std::string& runtimeDir);
  ~AccessibilityBus();  // the bus launcher (and the bus it started), then the session bus

  // What a program on this desktop needs to reach both buses.
  Environment environment() const;

  // The client's output lines for `arguments` ("tree PID", "act PID NAME ACTION").
  std::vector<std::string> ask(const std::vector<std::string>& arguments) const;

 private:
  std::string runtimeDir_;
  SessionBus sessionBus_;
  std::unique_ptr<Process> launcher_;  // after the bus: it goes first
};

}  // namespace zentavi::test
