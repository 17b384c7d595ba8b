/*
 * Finds a program's processes by reading /proc/PID/stat for every running process and growing a
 * set from the root along parent links and the root's process group. Each call takes a fresh
 * snapshot, so processes that start or exit in between are missed or dropped. The helpers filter
 * that tree by name prefix, by whether a GStreamer library is mapped, or read a process's
 * namespace link.
 */
#include "tests/support/process_tree.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace zentavi::test {
namespace {

// False for a zombie or a process that is gone.
bool readStat(pid_t pid, ProcessInfo& p) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return false;
  // The name is in parentheses and may hold anything, ')' included.
  const auto open = line.find('('), close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos) return false;
  p.pid = pid;
  p.name = line.substr(open + 1, close - open - 1);
  // close + 2 skips ") " and starts the stream at the state field.
  std::istringstream rest(line.substr(close + 2));
  std::string state, field;
  unsigned long long user = 0, system = 0;
  // Fields 3 to 5: state, parent PID and process group.
  rest >> state >> p.parent >> p.group;
  // Skips fields 6 to 13.
  for (int i = 0; i < 8; ++i) rest >> field;  // up to the user time, field 14
  // Fields 14 and 15, user and system ticks.
  rest >> user >> system;
  // Skips fields 16 to 21.
  for (int i = 0; i < 6; ++i) rest >> field;  // up to the start time, field 22
  rest >> p.started;
  p.cpuTicks = user + system;
  // A parse failure or a zombie (state "Z") counts as gone.
  return rest && state != "Z";
}

std::vector<ProcessInfo> allProcesses() {
  std::vector<ProcessInfo> all;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return all;
  while (dirent* e = readdir(proc)) {
    ProcessInfo p;
    // Names such as "self" or "." parse to 0 and are skipped.
    const pid_t pid = std::atoi(e->d_name);
    if (pid > 0 && readStat(pid, p)) all.push_back(p);
  }
  closedir(proc);
  return all;
}

}  // namespace

std::vector<ProcessInfo> processTree(pid_t root) {
  const std::vector<ProcessInfo> all = allProcesses();
  std::set<pid_t> tree{root};
  // Passes repeat until one adds nothing. If /proc lists grandchild 120 before its parent 130, the
  // root 100 gains 130 on the first pass, 120 on the second, and the third pass ends the loop.
  for (bool grew = true; grew;) {  // a child may have a smaller PID than its parent
    grew = false;
    for (const ProcessInfo& p : all)
      if (!tree.contains(p.pid) && (tree.contains(p.parent) || p.group == root))
        grew = tree.insert(p.pid).second;
  }
  std::vector<ProcessInfo> found;
  // The result keeps the order of /proc and contains the root only if it is still alive.
  for (const ProcessInfo& p : all)
    if (tree.contains(p.pid)) found.push_back(p);
  return found;
}

std::vector<pid_t> treePids(pid_t root) {
  std::vector<pid_t> pids;
  for (const ProcessInfo& p : processTree(root)) pids.push_back(p.pid);
  return pids;
}

std::vector<pid_t> descendantsNamed(pid_t root, const std::string& name) {
  std::vector<ProcessInfo> found = processTree(root);
  // The root itself is dropped; the prefix match copes with the kernel's 15-character names.
  std::erase_if(found, [&](const ProcessInfo& p) { return p.pid == root || p.name.rfind(name, 0) != 0; });
  std::sort(found.begin(), found.end(), [](const ProcessInfo& a, const ProcessInfo& b) {
    // Processes started in the same tick are ordered by PID.
    return a.started != b.started ? a.started < b.started : a.pid < b.pid;
  });
  std::vector<pid_t> pids;
  for (const ProcessInfo& p : found) pids.push_back(p.pid);
  return pids;
}

std::vector<pid_t> playingWebProcessesOf(pid_t viewer) {
  std::vector<pid_t> found = webProcessesOf(viewer);
  std::erase_if(found, [](pid_t pid) {
    // A process that has exited yields no lines and is dropped too.
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);)
      if (line.find("/gstreamer-1.0/") != std::string::npos) return false;
    return true;
  });
  return found;
}

std::string namespaceOf(pid_t pid, const std::string& kind) {
  std::array<char, 128> target{};
  const std::string link = "/proc/" + std::to_string(pid) + "/ns/" + kind;
  // readlink does not NUL-terminate, so the length it returns bounds the string; any failure gives
  // an empty string.
  const ssize_t n = readlink(link.c_str(), target.data(), target.size() - 1);
  return n > 0 ? std::string(target.data(), static_cast<std::size_t>(n)) : std::string();
}

}  // namespace zentavi::test
