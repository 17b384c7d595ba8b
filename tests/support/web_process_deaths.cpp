/*
 * Picks from the viewer's stderr lines those that start with the web-process prefix and end in "
 * crashed" or " went over its memory limit". Lines ending in "was ended" are therefore left out.
 * The expect function reports any picked lines, one per line, as a non-fatal gtest failure.
 */
#include "tests/support/web_process_deaths.h"

#include <gtest/gtest.h>

namespace zentavi::test {

std::vector<std::string> unaskedWebProcessDeaths(const std::vector<std::string>& stderrLines) {
  std::vector<std::string> deaths;
  for (const std::string& line : stderrLines)
    if (line.starts_with("zentavi-tv: the web process of ") &&
        (line.ends_with(" crashed") || line.ends_with(" went over its memory limit")))
      deaths.push_back(line);
  return deaths;
}

void expectNoUnaskedWebProcessDeaths(const std::vector<std::string>& stderrLines) {
  const auto deaths = unaskedWebProcessDeaths(stderrLines);
  if (deaths.empty()) return;
  std::string lines;
  for (const std::string& line : deaths) lines += line + "\n";
  ADD_FAILURE() << "a web process died that the test did not end:\n" << lines;
}

}  // namespace zentavi::test
