#include "bench/bench_options.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace zentavi::bench {
namespace {

constexpr const char* kUsage =
    "usage: viewer_bench [--runs N] [--warmups N] [--switches N] [--switch-runs N] [--zap-runs N]\n"
    "                    [--cpu-seconds S] [--minibrowser PATH] [--compare VIEWER] [--child-log FILE]\n"
    "                    [--network loopback|far|both] [--one-way-ms N] [--resolver-ms N] [--timeline]\n";

}  // namespace

std::optional<BenchOptions> parseOptions(int argc, char** argv) {
  BenchOptions o;
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string flag = argv[i];
      if (flag == "--timeline") {
        o.timeline = true;
        continue;
      }
      if (flag == "--help" || flag == "-h" || i + 1 >= argc) throw std::invalid_argument(flag);
      const std::string value = argv[++i];
      if (flag == "--runs")
        o.runs = std::stoi(value);
      else if (flag == "--warmups")
        o.warmups = std::stoi(value);
      else if (flag == "--switches")
        o.switches = std::stoi(value);
      else if (flag == "--switch-runs")
        o.switchRuns = std::stoi(value);
      else if (flag == "--zap-runs")
        o.zapRuns = std::stoi(value);
      else if (flag == "--cpu-seconds")
        o.cpuSeconds = std::stod(value);
      else if (flag == "--minibrowser")
        o.miniBrowser = value;
      else if (flag == "--compare")
        o.compared = value;
      else if (flag == "--child-log")
        o.childLog = value;
      else if (flag == "--network" && (value == "loopback" || value == "far" || value == "both")) {
        o.loopback = value != "far";
        o.far = value != "loopback";
      } else if (flag == "--one-way-ms")
        o.oneWayMs = std::stoi(value);
      else if (flag == "--resolver-ms")
        o.resolverMs = std::stoi(value);
      else
        throw std::invalid_argument(flag);
    }
    if (o.runs < 0 || o.warmups < 0 || o.switches < 0 || o.switchRuns < 1 || o.zapRuns < 0 ||
        o.cpuSeconds <= 0 || o.oneWayMs < 0 || o.resolverMs < 0)
      throw std::invalid_argument("range");
  } catch (const std::exception&) {
    std::fputs(kUsage, stdout);
    return std::nullopt;
  }
  // The short point of comparison cannot lie beyond the long one.
  if (o.switches < o.baseSwitches) o.baseSwitches = o.switches;
  return o;
}

}  // namespace zentavi::bench
