// The processes a program under test started, found through /proc. With the
// sandbox the engine's web processes are grandchildren, under bwrap.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace zentavi::test {

// Living descendants of `root` whose command name starts with `name` (the
// kernel keeps 15 characters of it), oldest first.
std::vector<pid_t> descendantsNamed(pid_t root, const std::string& name);

// The viewer's web processes, oldest first.
inline std::vector<pid_t> webProcessesOf(pid_t viewer) { return descendantsNamed(viewer, "WebKitWebProces"); }

// The namespace of a kind ("pid", "net", "mnt") a process lives in.
std::string namespaceOf(pid_t pid, const std::string& kind);

}  // namespace zentavi::test
