#include "panes/web_context.h"

#include <unistd.h>

#include <algorithm>

#include "panes/page_refusals.h"
#include "panes/sandbox.h"

namespace zentavi {
namespace {

std::uint64_t physicalMemory() {
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
  return pages > 0 && pageSize > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize)
                                   : 0;
}

struct MemoryPressureSettingsFree {
  void operator()(WebKitMemoryPressureSettings* s) const { webkit_memory_pressure_settings_free(s); }
};

}  // namespace

// A channel at 1080p with its player script takes some 300 to 400 MiB; the
// floor leaves room for that on a small machine, and the ceiling ends a
// runaway page long before two of them could squeeze the rest of the desktop.
unsigned webProcessMemoryLimitMiB(std::uint64_t physicalBytes) {
  constexpr std::uint64_t kMiB = 1024 * 1024;
  return static_cast<unsigned>(std::clamp<std::uint64_t>(physicalBytes / 8 / kMiB, 1024, 3072));
}

GObjectPtr<WebKitWebContext> createWebContext() {
  std::unique_ptr<WebKitMemoryPressureSettings, MemoryPressureSettingsFree> memory(
      webkit_memory_pressure_settings_new());
  webkit_memory_pressure_settings_set_memory_limit(memory.get(), webProcessMemoryLimitMiB(physicalMemory()));
  // Ended at the bound itself; the pane then recovers as after a crash.
  webkit_memory_pressure_settings_set_kill_threshold(memory.get(), 1.0);
  // Checked every second: a runaway page grows by hundreds of MiB a second.
  webkit_memory_pressure_settings_set_poll_interval(memory.get(), 1.0);
  // Ephemeral: the viewer stores nothing, and the engine's default keeps
  // cookies and a cache in the home folder.
  GObjectPtr<WebKitWebsiteDataManager> data(webkit_website_data_manager_new_ephemeral());
  GObjectPtr<WebKitWebContext> context(
      WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data.get(),
                                      "memory-pressure-settings", memory.get(), nullptr)));
  enableSandbox(context.get());
  refuseDownloads(context.get());
  return context;
}

}  // namespace zentavi
