/*
 * Sums memory and open descriptors over every process the tree helper finds under a root, reading
 * /proc for each one. CPU time comes from the helper's tick counts. settledUsage samples the tree
 * repeatedly until its memory stops moving, or until fifteen seconds pass.
 */
#include "bench/tree_usage.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/process_tree.h"

namespace zentavi::bench {
namespace {

// Reads the value after the 'Pss:' key, in kilobytes, and scales it to bytes. Each other line is
// skipped whole so that the next read lands on a key. A process that is gone or has no such line
// counts 0.
double pssBytes(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string key;
  double kilobytes = 0;
  while (in >> key) {
    if (key == "Pss:") {
      in >> kilobytes;
      return kilobytes * 1024;
    }
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return 0;
}

std::size_t openFiles(pid_t pid) {
  std::error_code ignored;
  std::size_t count = 0;
  // If the directory cannot be read (the process is gone, or access is denied), the error_code
  // overload leaves the iterator at end, so the count is 0. Errors while stepping are ignored too.
  for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ignored);
       it != std::filesystem::directory_iterator(); it.increment(ignored))
    ++count;
  return count;
}

}  // namespace

TreeUsage treeUsage(pid_t root) {
  TreeUsage usage;
  for (pid_t pid : test::treePids(root)) {
    usage.pssBytes += pssBytes(pid);
    usage.openFiles += openFiles(pid);
    ++usage.processes;
  }
  return usage;
}

double treeCpuSeconds(pid_t root) {
  unsigned long long ticks = 0;
  for (const test::ProcessInfo& p : test::processTree(root)) ticks += p.cpuTicks;
  // Ticks are turned into seconds by the kernel's ticks per second: e.g. 250 ticks at 100 per
  // second give 2.5 s.
  return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

TreeUsage settledUsage(pid_t root) {
  using namespace std::chrono_literals;
  constexpr std::size_t kStableSamples = 4;
  constexpr double kTolerance = 0.01;
  const auto deadline = std::chrono::steady_clock::now() + 15s;
  std::vector<TreeUsage> recent;
  for (;;) {
    recent.push_back(treeUsage(root));
    if (recent.size() > kStableSamples) recent.erase(recent.begin());
    // The window holds the four latest samples. They count as settled when their PSS spread is
    // within 1 % of the largest: e.g. a 200 MB high allows a 2 MB spread.
    if (recent.size() == kStableSamples) {
      const auto [low, high] = std::minmax_element(
          recent.begin(), recent.end(), [](const auto& a, const auto& b) { return a.pssBytes < b.pssBytes; });
      if (high->pssBytes - low->pssBytes <= kTolerance * high->pssBytes) return recent.back();
    }
    if (std::chrono::steady_clock::now() >= deadline) return recent.back();
    std::this_thread::sleep_for(250ms);  // the sampling interval, not a wait for an event
  }
}

}  // namespace zentavi::bench
