/*
 * Decides whether the processors are saturated from the runnable-task count in /proc/loadavg.
 * saturatedBy() parses only the text it is given, so a test can pass any string. cpuSaturated()
 * reads the file and the online processor count, and treats any unparsed answer as not saturated.
 */
#include "base/cpu_load.h"

#include <unistd.h>

#include <charconv>
#include <fstream>
#include <string>

namespace zentavi {

std::optional<bool> saturatedBy(std::string_view loadavg, unsigned processors) {
  // The fourth field: ready to run / all tasks.
  std::size_t field = 0;
  // Skips three spaces, so for "0.52 0.58 0.59 3/113 574" field ends at 15, the start of "3/113".
  for (int i = 0; i < 3; ++i) {
    field = loadavg.find(' ', field);
    if (field == std::string_view::npos) return std::nullopt;
    ++field;
  }
  const std::string_view rest = loadavg.substr(field);
  unsigned ready = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), ready);
  // The number must be followed by '/', so text that ends right after it gives no answer, and so
  // do zero processors.
  if (error != std::errc() || end == rest.data() || end == rest.data() + rest.size() || *end != '/' ||
      processors == 0)
    return std::nullopt;
  // With 2 processors, "3/113" gives 3 > 3, false, and "4/113" gives true.
  return ready > processors + 1;  // the asker itself is one of them
}

bool cpuSaturated() {
  std::ifstream file("/proc/loadavg");
  std::string text;
  std::getline(file, text);
  const long processors = sysconf(_SC_NPROCESSORS_ONLN);
  // sysconf returns -1 when it cannot tell; that becomes 0, so saturatedBy gives nullopt and the
  // answer is false.
  return saturatedBy(text, processors > 0 ? static_cast<unsigned>(processors) : 0).value_or(false);
}

}  // namespace zentavi
