/*
 * Turns a prepared FLV loop into an endless live response. From the elapsed clock it works out the
 * current pass and the keyframe a new viewer tunes in at. streamEndlessly then gets a generator
 * whose first stretch is the header, the configuration and the body from that keyframe on. Every
 * later stretch is one whole body, retimed by the pass number times the loop's length.
 */
#include "tests/service/flv_live.h"

#include <algorithm>
#include <memory>

#include "tests/service/endless_stream.h"
#include "tests/service/file_answers.h"
#include "tests/service/flv_tags.h"

namespace zentavi::test {
namespace {

// Shifts a copy; the loop's own tags keep their original times for the next pass.
std::string moved(std::string tags, std::uint64_t milliseconds) {
  shiftFlvTags(tags, static_cast<std::uint32_t>(milliseconds));
  return tags;
}

}  // namespace

bool streamLiveFlv(SoupServerMessage* msg, const std::string& file, gint64 elapsedMicroseconds) {
  auto loop = readFlvLoop(readFile(file));
  if (!loop || loop->keyframes.empty() || loop->milliseconds == 0) return false;
  const auto elapsed = static_cast<std::uint64_t>(elapsedMicroseconds / 1000);
  std::uint64_t pass = elapsed / loop->milliseconds;
  // E.g. a 10000 ms loop and 25300 ms elapsed give pass 2 and inLoop 5300.
  const auto inLoop = static_cast<std::uint32_t>(elapsed % loop->milliseconds);
  // Tuned in at a keyframe, so the picture starts at once; its time is where
  // the stream begins, the configuration's tags too, so no tag goes backwards.
  const auto after = std::find_if(loop->keyframes.begin(), loop->keyframes.end(),
                                  [&](const FlvLoop::Keyframe& k) { return k.milliseconds > inLoop; });
  // The last keyframe at or before inLoop, or the first one when all keyframes come later.
  const FlvLoop::Keyframe start = after == loop->keyframes.begin() ? *after : *std::prev(after);
  const double bytesPerSecond = static_cast<double>(loop->body.size()) * 1000.0 / loop->milliseconds;
  auto shared = std::make_shared<FlvLoop>(std::move(*loop));
  bool firstStretch = true;
  streamEndlessly(
      msg,
      [shared, pass, start, firstStretch]() mutable {
        // The post-increment makes the next call retime the following pass; the tags keep their
        // times within the loop, so a tag at 4000 ms in pass 2 goes out at 24000.
        const std::uint64_t base = pass++ * shared->milliseconds;
        if (!firstStretch) return moved(shared->body, base);
        firstStretch = false;
        // The configuration tags get the keyframe's time, not the pass's start, so nothing after
        // them has an earlier timestamp.
        return shared->fileHeader + moved(shared->configuration, base + start.milliseconds) +
               moved(shared->body.substr(start.offset), base);
      },
      contentTypeFor(file), bytesPerSecond);
  return true;
}

}  // namespace zentavi::test
