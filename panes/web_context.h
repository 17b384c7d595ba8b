// The one web context both panes share: it keeps nothing on disk, saves no
// file, runs pages in the engine's sandbox where it can start, and ends a web
// process that grows past a bound, so a runaway page cannot take the desktop's
// memory.
#pragma once

#include <webkit2/webkit2.h>

#include <cstdint>

#include "base/owned.h"

namespace zentavi {

// Built before any view, as the sandbox and the memory bound must be.
GObjectPtr<WebKitWebContext> createWebContext();

// The bound for one web process, in MiB, on a machine with `physicalBytes`
// of memory: an eighth of it, at least 1 GiB and at most 3 GiB.
unsigned webProcessMemoryLimitMiB(std::uint64_t physicalBytes);

}  // namespace zentavi
