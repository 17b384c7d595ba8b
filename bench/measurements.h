// What one run of a program yields: named values, one per metric it reached.
// A run that fails part way keeps what it measured before and says why.
#pragma once

#include <map>
#include <string>

#include "bench/bench_options.h"
#include "bench/network_profile.h"
#include "bench/programs.h"
#include "tests/support/process.h"

namespace zentavi::bench {

using Sample = std::map<std::string, double>;

// One start of the program: start-up, a picked channel, memory with the list
// and with the channel playing, and CPU while it plays.
Sample measurePlayback(const Program& program, const BenchOptions& options, const test::Environment& extra);

// Channel after channel: the tree's memory, files and processes after a few
// switches and after many, and the median time of one switch.
Sample measureSwitching(const Program& program, const BenchOptions& options, const test::Environment& extra);

// Zapping through the demo's channels, with the service where `network` puts
// it: click → the film playing, → the first frame of a live channel played
// by hls.js, → the radio playing, each picked while another plays. Times are
// the pages' own stamps.
Sample measureZapping(const Program& program, const BenchOptions& options, const test::Environment& extra,
                      const NetworkProfile& network);

// Ordinary zapping for a while, on loopback: the pointer rests on a channel
// and moves on, rests on the next and picks it, which then plays a few
// seconds. What the program's processes and the service spent, per hour.
Sample measureSession(const Program& program, const BenchOptions& options, const test::Environment& extra);

}  // namespace zentavi::bench
