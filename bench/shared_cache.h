// One cache folder for every run, as a desktop keeps one: the GStreamer
// registry and the GL shader cache. Without it each fresh private home would
// rescan the media plugins on its first video and time that instead.
#pragma once

#include <string>

#include "tests/support/process.h"

namespace zentavi::bench {

class SharedCache {
 public:
  SharedCache();  // a new folder with the GStreamer registry already built
  SharedCache(const SharedCache&) = delete;
  SharedCache& operator=(const SharedCache&) = delete;
  ~SharedCache();  // removes the folder

  // What a program's environment needs to use it.
  test::Environment environment() const { return {{"XDG_CACHE_HOME", root_ + "/cache"}}; }

 private:
  std::string root_;
};

}  // namespace zentavi::bench
