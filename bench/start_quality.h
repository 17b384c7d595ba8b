// How dependably each of the demo's channels starts: each is picked again
// and again while another plays, and for each the bench notes how long it
// took to play, whether it played within 3 s, how much of its first 8 s of
// playing was lost to stalls (the page's clock against the wall's), and
// whether its page was loaded twice (a start the program gave up on).
#pragma once

#include <array>

#include "bench/measurements.h"

namespace zentavi::bench {

struct DemoChannel {
  int id;
  const char* format;
};

// In the demo's numbering (demo/site/play.asp).
inline constexpr std::array<DemoChannel, 8> kDemoChannels{{
    {1, "TS HLS"},      // live, through hls.js
    {2, "fMP4 HLS"},    // live, through hls.js
    {3, "film MP4"},    //
    {4, "radio MP3"},   // endless
    {5, "TS native"},   // live HLS, the engine's own
    {6, "fMP4 HLS 2"},  // live, through hls.js
    {7, "HTTP-FLV"},    // live, through mpegts.js
    {8, "HEVC HLS"},    // live, through hls.js
}};

// `options.startRounds` rounds through the channels in one session of the
// program: per channel, start_N (median ms, click → playing), start3_N (%
// of starts playing within 3 s) and stall_N (median ms lost); and
// start_reloads, the starts whose page was asked for twice.
Sample measureStarts(const Program& program, const BenchOptions& options, const test::Environment& extra);

}  // namespace zentavi::bench
