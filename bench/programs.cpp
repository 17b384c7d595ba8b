#include "bench/programs.h"

#include <unistd.h>

#include <cstdio>

namespace zentavi::bench {

namespace {

Program program(const std::string& name, std::vector<std::string> argv, Role role) {
  return {name, std::move(argv), role, true, true, ""};
}

// A browser shows the list in a window of its own size and opens each
// channel in a new window.
Program browserProgram(const std::string& name, std::vector<std::string> argv, const std::string& proxyFlag) {
  return {name, std::move(argv), Role::kOther, false, false, proxyFlag};
}

// Debian's Chromium as an app window over the list, playing with the
// viewer's autoplay policy, and kept from talking to anything but the bench's
// service: its background services point at a loopback port nothing
// listens on.
Program chromium(const std::string& list) {
  return browserProgram(
      "Chromium app",
      {CHROMIUM_PATH,
       "--no-sandbox",  // the bench runs as root
       "--test-type",   // no bar about that flag over the page
       "--no-first-run",
       "--no-default-browser-check",
       "--password-store=basic",
       "--autoplay-policy=no-user-gesture-required",
       "--disable-background-networking",
       "--disable-component-update",
       "--component-updater=url-source=http://127.0.0.1:9/",
       "--gaia-url=http://127.0.0.1:9/",
       "--disable-sync",
       "--disable-default-apps",
       "--disable-domain-reliability",
       "--disable-client-side-phishing-detection",
       "--disable-breakpad",
       "--no-pings",
       "--metrics-recording-only",
       "--disable-features=Translate,NetworkTimeServiceQuerying,OptimizationHints,MediaRouter",
       "--window-position=0,0",
       "--window-size=400,700",
       "--app=" + list},
      "--proxy-server=");
}

}  // namespace

std::vector<Program> programsToMeasure(const BenchOptions& options) {
  const std::string list = "http://live.zentavi.example/index.asp?action=list";
  std::vector<Program> programs{
      program("viewer", {VIEWER_PATH}, Role::kViewer),
      program("ref separate", {REFERENCE_VIEWER_PATH, list}, Role::kReference),
      program("ref shared", {REFERENCE_VIEWER_PATH, "--shared-process", list}, Role::kReference),
  };
  // Measured like the viewer, but never the one the ratios are taken for.
  if (!options.compared.empty()) programs.push_back(program("compared", {options.compared}, Role::kOther));
  if (options.viewerOnly) {
    std::erase_if(programs, [](const Program& p) { return p.role == Role::kReference; });
    return programs;
  }
  const std::string browser = options.miniBrowser.empty() ? MINIBROWSER_PATH : options.miniBrowser;
  if (access(browser.c_str(), X_OK) == 0)
    // Private browsing: the viewer's session is ephemeral too.
    programs.push_back(browserProgram("MiniBrowser", {browser, "--private", list}, ""));
  else
    std::printf("note: no MiniBrowser at %s; its column is left out\n", browser.c_str());
  if (access(CHROMIUM_PATH, X_OK) == 0)
    programs.push_back(chromium(list));
  else
    std::printf("note: no Chromium at %s; its column is left out\n", CHROMIUM_PATH);
  return programs;
}

}  // namespace zentavi::bench
