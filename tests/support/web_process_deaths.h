// The viewer says on stderr when a web process of one of its panes goes
// away: "zentavi-tv: the web process of PANE crashed", "… went over its
// memory limit", or "… was ended: WHY" when the viewer ended it itself.
#pragma once

#include <string>
#include <vector>

namespace zentavi::test {

// The lines of `stderrLines` that tell of a web process the viewer did not
// end itself: one that crashed or went over its memory limit.
std::vector<std::string> unaskedWebProcessDeaths(const std::vector<std::string>& stderrLines);
// Fails the running test with those lines, if there are any.
void expectNoUnaskedWebProcessDeaths(const std::vector<std::string>& stderrLines);

}  // namespace zentavi::test
