/*
 * Reads /proc to find a process tree and add up what its members use. treeStats scans every
 * process once, then grows the tree from the root until no process joins, and both processTree and
 * treeCpuSeconds build on it. treeUsage adds up per-process PSS and descriptor counts, and
 * settledUsage samples treeUsage until PSS stops moving.
 */
#include "bench/process_tree.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <thread>

namespace zentavi::bench {
namespace {

struct StatLine {
  pid_t pid = 0;
  pid_t parent = 0;
  pid_t group = 0;
  char state = '?';
  unsigned long long cpuTicks = 0;
};

// The fields after the command name, which may itself hold spaces and ')'.
std::optional<StatLine> readStat(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  // The last ')' ends the command name, and two characters later the state field starts; a process
  // that vanished gives no line and no entry.
  const auto close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(close + 2));
  StatLine s;
  s.pid = pid;
  std::string skip;
  unsigned long long user = 0, system = 0;
  fields >> s.state >> s.parent >> s.group;
  // After state, parent and group, eight fields are skipped to reach user and system time, both in
  // clock ticks.
  for (int i = 0; i < 8; ++i) fields >> skip;
  if (!(fields >> user >> system)) return std::nullopt;
  s.cpuTicks = user + system;
  return s;
}

std::vector<StatLine> allProcesses() {
  std::vector<StatLine> all;
  std::error_code ignored;
  // Directory errors are ignored, so an unreadable /proc yields an empty list and an empty tree.
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
    const std::string name = entry.path().filename();
    if (name.empty() ||
        !std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
      continue;
    if (auto s = readStat(static_cast<pid_t>(std::stol(name)))) all.push_back(*s);
  }
  return all;
}

std::vector<StatLine> treeStats(pid_t root) {
  const std::vector<StatLine> all = allProcesses();
  std::vector<StatLine> tree;
  std::map<pid_t, bool> inTree{{root, true}};
  // Parents may have larger PIDs than children, so repeat until nothing joins.
  for (bool grew = true; grew;) {
    grew = false;
    for (const StatLine& s : all)
      if (!inTree.contains(s.pid) && (inTree.contains(s.parent) || s.group == root)) {
        inTree[s.pid] = true;
        grew = true;
      }
  }
  for (const StatLine& s : all)
    if (inTree.contains(s.pid) && s.state != 'Z') tree.push_back(s);
  return tree;
}

double pssBytes(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string key;
  double kilobytes = 0;
  while (in >> key) {
    if (key == "Pss:") {
      in >> kilobytes;
      // Pss is in kilobytes; an unreadable file, such as one from a process that just exited,
      // counts as 0.
      return kilobytes * 1024;
    }
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return 0;
}

std::size_t openFiles(pid_t pid) {
  std::error_code ignored;
  std::size_t count = 0;
  // Every fd entry counts, sockets and pipes included; an unreadable directory counts 0.
  for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ignored);
       it != std::filesystem::directory_iterator(); it.increment(ignored))
    ++count;
  return count;
}

}  // namespace

std::vector<pid_t> processTree(pid_t root) {
  std::vector<pid_t> pids;
  for (const StatLine& s : treeStats(root)) pids.push_back(s.pid);
  return pids;
}

TreeUsage treeUsage(pid_t root) {
  TreeUsage usage;
  for (pid_t pid : processTree(root)) {
    usage.pssBytes += pssBytes(pid);
    usage.openFiles += openFiles(pid);
    ++usage.processes;
  }
  return usage;
}

double treeCpuSeconds(pid_t root) {
  unsigned long long ticks = 0;
  // Only the live members' own user and system ticks are summed, so a member that exits takes its
  // ticks out of later readings.
  for (const StatLine& s : treeStats(root)) ticks += s.cpuTicks;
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
    if (recent.size() == kStableSamples) {
      const auto [low, high] = std::minmax_element(
          recent.begin(), recent.end(), [](const auto& a, const auto& b) { return a.pssBytes < b.pssBytes; });
      // Returns once the last four PSS readings lie within 1% of the largest. For example, 100,
      // 100.5, 100.8 and 100.2 MiB spread 0.8 against a limit of about 1.01. This takes at least
      // three sleeps, about 750 ms.
      if (high->pssBytes - low->pssBytes <= kTolerance * high->pssBytes) return recent.back();
    }
    // After 15 s the latest reading is returned as it is, settled or not.
    if (std::chrono::steady_clock::now() >= deadline) return recent.back();
    std::this_thread::sleep_for(250ms);  // the sampling interval, not a wait for an event
  }
}

}  // namespace zentavi::bench
