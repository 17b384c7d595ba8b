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

struct Stat {
  pid_t pid = 0;
  pid_t parent = 0;
  unsigned long long started = 0;
  std::string name;
};

bool readStat(pid_t pid, Stat& s) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return false;
  // The name is in parentheses and may hold anything, ')' included.
  const auto open = line.find('('), close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos) return false;
  s.pid = pid;
  s.name = line.substr(open + 1, close - open - 1);
  std::istringstream rest(line.substr(close + 2));
  std::string state, field;
  rest >> state >> s.parent;
  for (int i = 0; i < 17; ++i) rest >> field;  // up to the start time, field 22
  rest >> s.started;
  return state != "Z";
}

std::vector<Stat> allProcesses() {
  std::vector<Stat> all;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return all;
  while (dirent* e = readdir(proc)) {
    Stat s;
    const pid_t pid = std::atoi(e->d_name);
    if (pid > 0 && readStat(pid, s)) all.push_back(s);
  }
  closedir(proc);
  return all;
}

}  // namespace

std::vector<pid_t> descendantsNamed(pid_t root, const std::string& name) {
  const std::vector<Stat> all = allProcesses();
  std::set<pid_t> tree{root};
  for (bool grew = true; grew;) {  // a child may have a smaller PID than its parent
    grew = false;
    for (const Stat& s : all)
      if (!tree.contains(s.pid) && tree.contains(s.parent)) grew = tree.insert(s.pid).second;
  }
  std::vector<Stat> found;
  for (const Stat& s : all)
    if (s.pid != root && tree.contains(s.pid) && s.name.rfind(name, 0) == 0) found.push_back(s);
  std::sort(found.begin(), found.end(), [](const Stat& a, const Stat& b) {
    return a.started != b.started ? a.started < b.started : a.pid < b.pid;
  });
  std::vector<pid_t> pids;
  for (const Stat& s : found) pids.push_back(s.pid);
  return pids;
}

std::string namespaceOf(pid_t pid, const std::string& kind) {
  std::array<char, 128> target{};
  const std::string link = "/proc/" + std::to_string(pid) + "/ns/" + kind;
  const ssize_t n = readlink(link.c_str(), target.data(), target.size() - 1);
  return n > 0 ? std::string(target.data(), static_cast<std::size_t>(n)) : std::string();
}

}  // namespace zentavi::test
