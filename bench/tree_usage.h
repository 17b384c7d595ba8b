// What a program and everything it started (web, network and GPU processes)
// use, read from /proc: memory, open files and CPU time. Which processes those
// are, the tests' support finds (treePids).
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace zentavi::bench {

struct TreeUsage {
  double pssBytes = 0;
  std::size_t processes = 0;
  std::size_t openFiles = 0;
};
TreeUsage treeUsage(pid_t root);

// User plus system time of the tree's living processes, in seconds.
double treeCpuSeconds(pid_t root);

// The tree's PSS once it has settled: a few consecutive samples within 1 % of
// each other, or whatever the last sample was when the deadline passes.
TreeUsage settledUsage(pid_t root);

}  // namespace zentavi::bench
