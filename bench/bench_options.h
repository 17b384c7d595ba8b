// What one bench run does, from its command line.
#pragma once

#include <optional>
#include <string>

namespace zentavi::bench {

struct BenchOptions {
  int runs = 5;             // measured runs of each program
  int warmups = 1;          // unmeasured runs first, for the disk cache and the media registry
  int switches = 500;       // channel switches of the long switch test; 0 skips it
  int switchRuns = 1;       // how often the switch test runs for each program
  int zapRuns = 9;          // zapping rounds through the demo's channels (0 skips them)
  int restMs = 0;           // how long the pointer rests on a channel before a zapping click
  int sessionSeconds = 0;   // how long the session of ordinary zapping lasts (0 skips it)
  int startRounds = 0;      // rounds of starts through every demo channel (0 skips them)
  int busyCores = 0;        // cores kept busy by the bench itself while it measures
  bool viewerOnly = false;  // measure the viewer alone (and the compared build)
  std::string soundServer;  // "pulseaudio" or "pipewire": play sound into a server of the bench's own
  int baseSwitches = 10;    // the point the long test is compared with
  double cpuSeconds = 3;    // the window CPU time is measured over while a channel plays
  bool loopback = true;     // zapping with the service on loopback
  bool far = true;          // zapping with the service across the bench's own network
  int oneWayMs = 20;        // that network's delay each way
  int resolverMs = 20;      // and its resolver's
  bool timeline = false;    // print the requests behind every zap
  std::string miniBrowser;  // empty: where WebKitGTK installs it
  std::string compared;     // another build of the viewer (an earlier one, say); empty: none
  std::string childLog = "bench-children.log";  // where the programs' own output goes
};

// The options, or nothing (after printing the usage) when they do not parse.
std::optional<BenchOptions> parseOptions(int argc, char** argv);

}  // namespace zentavi::bench
