// The physical memory a process tree holds, each page counted once however
// many of its processes map it: what the tree costs the machine, shared
// libraries included once.
#pragma once

#include <sys/types.h>

#include <optional>
#include <vector>

namespace zentavi::bench {

// Bytes of distinct present physical pages of `pids`; none where the page
// frame numbers cannot be read (they read as zero without CAP_SYS_ADMIN).
std::optional<double> distinctPhysicalBytes(const std::vector<pid_t>& pids);

}  // namespace zentavi::bench
