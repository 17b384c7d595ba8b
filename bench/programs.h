// The programs measured side by side: the viewer, the reference in its two
// process models, and WebKitGTK's MiniBrowser where it is installed.
#pragma once

#include <string>
#include <vector>

#include "bench/bench_options.h"

namespace zentavi::bench {

enum class Role { kViewer, kReference, kOther };

struct Program {
  std::string name;  // a column of the table
  std::vector<std::string> argv;
  Role role = Role::kOther;
  // A viewer-sized window with the list 210 px wide at its right; otherwise
  // the links are found by moving the pointer until the list reports them.
  bool viewerLayout = true;
  bool takesSwitches = true;  // a browser opens a window per channel: no switch test
  // A program that reads no http_proxy gets the loopback proxy's address
  // after this flag, as its second argument.
  std::string proxyFlag;
};

// Prints a note for each program it leaves out.
std::vector<Program> programsToMeasure(const BenchOptions& options);

}  // namespace zentavi::bench
