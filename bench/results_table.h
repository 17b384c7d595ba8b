// The bench's result: per metric, each program's median with its min–max, and
// the viewer's ratio to the better of the two reference variants.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "bench/bench_options.h"
#include "bench/measurements.h"
#include "bench/programs.h"

namespace zentavi::bench {

using Results = std::map<std::string, std::vector<Sample>>;  // by program name

void printTable(const std::vector<Program>& programs, const Results& results, const BenchOptions& options);

}  // namespace zentavi::bench
