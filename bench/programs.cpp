#include "bench/programs.h"

#include <unistd.h>

#include <cstdio>

namespace zentavi::bench {

std::vector<Program> programsToMeasure(const BenchOptions& options) {
  const std::string list = "http://live.zentavi.example/index.asp?action=list";
  std::vector<Program> programs{
      {"viewer", {VIEWER_PATH}, Role::kViewer},
      {"ref separate", {REFERENCE_VIEWER_PATH, list}, Role::kReference},
      {"ref shared", {REFERENCE_VIEWER_PATH, "--shared-process", list}, Role::kReference},
  };
  // Measured like the viewer, but never the one the ratios are taken for.
  if (!options.compared.empty()) programs.push_back({"compared", {options.compared}, Role::kOther});
  const std::string browser = options.miniBrowser.empty() ? MINIBROWSER_PATH : options.miniBrowser;
  if (access(browser.c_str(), X_OK) == 0)
    // Private browsing: the viewer's session is ephemeral too.
    programs.push_back({"MiniBrowser", {browser, "--private", list}, Role::kOther, false, false});
  else
    std::printf("note: no MiniBrowser at %s; its column is left out\n", browser.c_str());
  return programs;
}

}  // namespace zentavi::bench
