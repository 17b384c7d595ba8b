#include "tests/support/web_process_deaths.h"

namespace zentavi::test {

std::vector<std::string> unaskedWebProcessDeaths(const std::vector<std::string>& stderrLines) {
  std::vector<std::string> deaths;
  for (const std::string& line : stderrLines)
    if (line.starts_with("zentavi-tv: the web process of ") &&
        (line.ends_with(" crashed") || line.ends_with(" went over its memory limit")))
      deaths.push_back(line);
  return deaths;
}

}  // namespace zentavi::test
