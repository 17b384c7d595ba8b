// An HTTP-FLV live channel made from a prepared FLV loop (see
// demo/make_media.sh): one endless response per viewer, as live streaming
// sites send it.
#pragma once

#include <libsoup/soup.h>

#include <string>

namespace zentavi::test {

// Answers `msg` with the live stream of the FLV loop in `file`, on a clock
// that has run `elapsedMicroseconds`: the header and configuration, then the frames from the
// last keyframe before the clock's place in the loop, then pass after pass,
// each moved on by the loop's length, at the pace they play. False, having
// answered nothing, when `file` is no such loop.
bool streamLiveFlv(SoupServerMessage* msg, const std::string& file, gint64 elapsedMicroseconds);

}  // namespace zentavi::test
