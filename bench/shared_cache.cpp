#include "bench/shared_cache.h"

#include <glib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>

namespace zentavi::bench {

SharedCache::SharedCache() {
  gchar* dir = g_dir_make_tmp("zentavi-bench-XXXXXX", nullptr);
  if (dir == nullptr) throw std::runtime_error("no temporary folder");
  root_ = dir;
  g_free(dir);
  std::filesystem::create_directories(root_ + "/cache");
  // A sandboxed web process sees the registry only if it exists when the
  // process starts, so it is built before any program runs.
  if (access(GST_INSPECT_PATH, X_OK) != 0) return;
  test::Environment env = test::currentEnvironment();
  env.insert_or_assign("XDG_CACHE_HOME", root_ + "/cache");
  test::runToEnd({GST_INSPECT_PATH, "coreelements"}, env, std::chrono::seconds(120));
}

SharedCache::~SharedCache() {
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

}  // namespace zentavi::bench
