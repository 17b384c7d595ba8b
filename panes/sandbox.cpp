/*
 * Checks whether the engine's bwrap sandbox can start by running the same helpers the engine
 * would, and turns the sandbox on only when no check fails. The first failing check is the one
 * reported.
 */
#include "panes/sandbox.h"

#include <gio/gio.h>

#include <cstdio>

#include "base/owned.h"

namespace zentavi {
namespace {

bool executable(const char* path) { return g_file_test(path, G_FILE_TEST_IS_EXECUTABLE); }

// The namespaces the engine asks for; fails where the engine's own call would.
bool bwrapRuns(const char* bwrap) {
  // Binds the whole root read-only and runs true inside new pid, ipc, uts and net namespaces.
  const char* argv[] = {bwrap,           "--ro-bind",     "/",    "/",    "--unshare-pid", "--unshare-ipc",
                        "--unshare-uts", "--unshare-net", "true", nullptr};
  gint status = -1;
  const auto flags = static_cast<GSpawnFlags>(G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL);
  if (!g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, flags, nullptr, nullptr, nullptr, nullptr,
                    &status, nullptr))
    return false;
  // A successful spawn is not enough: a nonzero exit or a signal means the namespaces could not be
  // made.
  return g_spawn_check_wait_status(status, nullptr);
}

bool sessionBusExists() {
  const GCharPtr address(g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
  return address != nullptr;
}

}  // namespace

std::optional<std::string> sandboxObstacle(const SandboxHelpers& helpers) {
  if (!executable(helpers.bwrap)) return std::string(helpers.bwrap) + " is missing";
  if (!bwrapRuns(helpers.bwrap)) return std::string(helpers.bwrap) + " cannot create namespaces here";
  // The proxy is needed only when a session bus address is found.
  if (sessionBusExists() && !executable(helpers.dbusProxy))
    return std::string(helpers.dbusProxy) + " is missing and there is a session bus";
  return std::nullopt;
}

bool enableSandbox(WebKitWebContext* context) {
  if (const auto obstacle = sandboxObstacle()) {
    std::fprintf(stderr, "zentavi-tv: web pages run without a sandbox: %s\n", obstacle->c_str());
    return false;
  }
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  return true;
}

}  // namespace zentavi
