// The processes a program started, found through /proc. With the sandbox the
// engine's web processes are grandchildren, under bwrap.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace zentavi::test {

struct ProcessInfo {
  pid_t pid = 0;
  pid_t parent = 0;
  pid_t group = 0;
  std::string name;                 // the kernel keeps 15 characters of it
  unsigned long long cpuTicks = 0;  // user plus system time
  unsigned long long started = 0;   // ticks after boot
};

// `root` and its living descendants, by parent and by process group (a helper
// whose parent exited still belongs to the program's group).
std::vector<ProcessInfo> processTree(pid_t root);
// The same processes, by PID.
std::vector<pid_t> treePids(pid_t root);

// Living descendants of `root` whose command name starts with `name`, oldest
// first.
std::vector<pid_t> descendantsNamed(pid_t root, const std::string& name);

// The viewer's web processes, oldest first.
inline std::vector<pid_t> webProcessesOf(pid_t viewer) { return descendantsNamed(viewer, "WebKitWebProces"); }

// The viewer's web processes that play media: the ones that have loaded a
// GStreamer plugin, which a page without media never does.
std::vector<pid_t> playingWebProcessesOf(pid_t viewer);

// The namespace of a kind ("pid", "net", "mnt") a process lives in.
std::string namespaceOf(pid_t pid, const std::string& kind);

}  // namespace zentavi::test
