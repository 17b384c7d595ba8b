#include "bench/physical_pages.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_set>

namespace zentavi::bench {
namespace {

constexpr std::uint64_t kPresent = 1ULL << 63;
constexpr std::uint64_t kFrameMask = (1ULL << 55) - 1;

struct Range {
  std::uint64_t start = 0, end = 0;
};

// Only ranges with resident pages: the engine reserves many gigabytes it never
// touches, and reading their page map would cost seconds for nothing.
std::vector<Range> residentRanges(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
  std::vector<Range> ranges;
  std::string line;
  Range current;
  while (std::getline(in, line)) {
    const auto dash = line.find('-');
    if (dash != std::string::npos && dash < line.find(' ') &&
        std::isxdigit(static_cast<unsigned char>(line[0]))) {
      current.start = std::stoull(line.substr(0, dash), nullptr, 16);
      current.end = std::stoull(line.substr(dash + 1), nullptr, 16);
    } else if (line.rfind("Rss:", 0) == 0) {
      std::istringstream value(line.substr(4));
      std::uint64_t kilobytes = 0;
      if (value >> kilobytes && kilobytes > 0) ranges.push_back(current);
    }
  }
  return ranges;
}

// Adds the frames of `pid`'s resident pages; false when it cannot read them.
bool addFrames(pid_t pid, std::uint64_t pageSize, std::unordered_set<std::uint64_t>& frames, bool& sawZero) {
  const int fd = open(("/proc/" + std::to_string(pid) + "/pagemap").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ESRCH;  // a process that just exited holds nothing
  // The engine's reserved heaps are tens of gigabytes with a few pages in
  // use: read their map in pieces rather than whole.
  std::vector<std::uint64_t> entries(1 << 16);
  for (const Range& r : residentRanges(pid)) {
    for (std::uint64_t page = r.start / pageSize; page < r.end / pageSize;) {
      const std::size_t wanted = std::min<std::uint64_t>(entries.size(), r.end / pageSize - page);
      const ssize_t got = pread(fd, entries.data(), wanted * sizeof(std::uint64_t),
                                static_cast<off_t>(page * sizeof(std::uint64_t)));
      if (got <= 0) break;  // the range went away while we looked
      const std::size_t count = static_cast<std::size_t>(got) / sizeof(std::uint64_t);
      for (std::size_t i = 0; i < count; ++i) {
        if ((entries[i] & kPresent) == 0) continue;
        const std::uint64_t frame = entries[i] & kFrameMask;
        if (frame == 0) sawZero = true;
        frames.insert(frame);
      }
      page += count;
    }
  }
  close(fd);
  return true;
}

}  // namespace

std::optional<double> distinctPhysicalBytes(const std::vector<pid_t>& pids) {
  const auto pageSize = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  std::unordered_set<std::uint64_t> frames;
  bool sawZero = false;
  for (pid_t pid : pids)
    if (!addFrames(pid, pageSize, frames, sawZero)) return std::nullopt;
  if (sawZero && frames.size() <= 1) return std::nullopt;
  return static_cast<double>(frames.size() * pageSize);
}

}  // namespace zentavi::bench
