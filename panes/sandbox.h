// The engine's sandbox for web content. The engine aborts the whole program at
// the first page when the sandbox cannot start, so it is only turned on after
// the same conditions were checked here.
#pragma once

#include <webkit2/webkit2.h>

#include <optional>
#include <string>

namespace zentavi {

// Where the engine looks for its helpers; fixed when it was built.
struct SandboxHelpers {
  const char* bwrap = "/usr/bin/bwrap";
  const char* dbusProxy = "/usr/bin/xdg-dbus-proxy";
};

// Why the sandbox cannot start here, or nothing when it can: bwrap must be
// able to make its namespaces, and a session bus needs the D-Bus proxy.
std::optional<std::string> sandboxObstacle(const SandboxHelpers& helpers = {});

// Turns the sandbox on for `context`, which has no web process yet, when it
// can start; otherwise says why in one line on stderr. Tells which.
bool enableSandbox(WebKitWebContext* context);

}  // namespace zentavi
