#include "tests/service/live_media.h"

#include <cmath>
#include <sstream>
#include <utility>
#include <vector>

#include "tests/service/endless_stream.h"
#include "tests/service/file_answers.h"
#include "tests/service/flv_live.h"
#include "tests/service/mp4_timestamps.h"
#include "tests/service/ts_timestamps.h"

namespace zentavi::test {
namespace {

constexpr long long kWindowSegments = 6;
constexpr std::uint64_t kTsTicksPerSecond = 90000;

// The finished (VOD) playlist the segmenter wrote for one loop.
struct Loop {
  long long targetSeconds = 0;
  // make_media.sh makes every track of a loop last exactly this whole
  // number of seconds, so each pass can be moved on by it without a gap
  // or an overlap.
  long long seconds = 0;
  std::string mapFile;                                        // an fMP4 loop's init segment
  std::vector<std::pair<std::string, std::string>> segments;  // EXTINF line, file name
};

Loop readLoop(const std::string& file) {
  Loop loop;
  std::istringstream lines(readFile(file));
  std::string extinf;
  double seconds = 0;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("#EXT-X-TARGETDURATION:", 0) == 0) loop.targetSeconds = std::stoll(line.substr(22));
    if (line.rfind("#EXT-X-MAP:URI=\"", 0) == 0) loop.mapFile = line.substr(16, line.find('"', 16) - 16);
    if (line.rfind("#EXTINF:", 0) == 0) extinf = line, seconds += std::stod(line.substr(8));
    if (!line.empty() && line[0] != '#') loop.segments.emplace_back(extinf, line);
  }
  loop.seconds = std::llround(seconds);
  return loop;
}

bool safeName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
}

std::string extensionOf(const std::string& name) {
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string isoTime(gint64 unixSeconds) {
  GDateTime* time = g_date_time_new_from_unix_utc(unixSeconds);
  gchar* text = g_date_time_format(time, "%Y-%m-%dT%H:%M:%S.000Z");
  std::string iso(text);
  g_free(text);
  g_date_time_unref(time);
  return iso;
}

// A sliding window over the loop played end to end since the clock started.
// The segments are served moved on by a loop per wrap, so the stream runs on
// like a real live one and needs no discontinuities: where timestamps
// restarted, the engine's media source kept nothing appended after a wrap.
std::string livePlaylist(const Loop& loop, const std::string& variant, gint64 startedUnixSeconds,
                         long long elapsedSeconds) {
  const auto n = static_cast<long long>(loop.segments.size());
  const long long first = elapsedSeconds / loop.targetSeconds;
  std::string text = "#EXTM3U\n#EXT-X-VERSION:" + std::string(loop.mapFile.empty() ? "3" : "7") +
                     "\n#EXT-X-TARGETDURATION:" + std::to_string(loop.targetSeconds) +
                     "\n#EXT-X-MEDIA-SEQUENCE:" + std::to_string(first) + "\n";
  if (!loop.mapFile.empty()) text += "#EXT-X-MAP:URI=\"" + variant + "/" + loop.mapFile + "\"\n";
  for (long long k = first; k < first + kWindowSegments; ++k) {
    const auto& [extinf, name] = loop.segments[static_cast<std::size_t>(k % n)];
    text += "#EXT-X-PROGRAM-DATE-TIME:" + isoTime(startedUnixSeconds + k * loop.targetSeconds) + "\n";
    text += extinf + "\n" + variant + "/" + std::to_string(k) + extensionOf(name) + "\n";
  }
  return text;
}

// Segment `k` of the live stream: the loop's file k mod N, moved on by the
// passes of the loop before it. Empty when it cannot be made.
std::string liveSegment(const Loop& loop, const std::string& dir, long long k) {
  const auto n = static_cast<long long>(loop.segments.size());
  const std::string& name = loop.segments[static_cast<std::size_t>(k % n)].second;
  std::string data = readFile(dir + "/" + name);
  const auto seconds = static_cast<std::uint64_t>(k / n * loop.seconds);
  if (data.empty() || seconds == 0) return data;
  if (extensionOf(name) == ".ts") {
    shiftTransportStream(data, seconds * kTsTicksPerSecond);
    return data;
  }
  auto moved =
      shiftedSegment(std::move(data), readTrackTimescales(readFile(dir + "/" + loop.mapFile)), seconds);
  if (!moved) g_warning("Live segment %lld cannot be moved on by %" G_GUINT64_FORMAT " s", k, seconds);
  return moved.value_or(std::string());
}

}  // namespace

LiveMedia::LiveMedia(std::string folder)
    : folder_(std::move(folder)),
      started_(g_get_monotonic_time()),
      startedUnixSeconds_(g_get_real_time() / G_USEC_PER_SEC) {}

bool LiveMedia::serve(SoupServerMessage* msg, const std::string& path) const {
  const auto under = [&](const char* prefix) { return path.rfind(prefix, 0) == 0; };
  if (under("/live/")) return serveLive(msg, path.substr(6));
  const std::string name = path.substr(path.find('/', 1) + 1);
  if (under("/media/") && safeName(name)) return serveWithRanges(msg, folder_ + "/" + name);
  if (under("/stream/") && safeName(name) && extensionOf(name) == ".flv")
    return streamLiveFlv(msg, folder_ + "/" + name, g_get_monotonic_time() - started_);
  if (under("/stream/") && safeName(name)) {
    std::string data = readFile(folder_ + "/" + name);
    if (data.empty()) return false;
    const double rate = mp3BytesPerSecond(data);
    streamEndlessly(msg, std::move(data), contentTypeFor(name), rate);
    return true;
  }
  return false;
}

// `rest` is "V.m3u8", "V/K.EXT" or "V/NAME".
bool LiveMedia::serveLive(SoupServerMessage* msg, const std::string& rest) const {
  const auto slash = rest.find('/');
  const std::string variant =
      slash == std::string::npos ? rest.substr(0, rest.rfind(".m3u8")) : rest.substr(0, slash);
  if (!safeName(variant)) return false;
  const std::string dir = folder_ + "/live/" + variant;
  const Loop loop = readLoop(dir + "/loop.m3u8");
  if (loop.segments.empty() || loop.targetSeconds <= 0) return false;
  if (slash == std::string::npos) {
    if (rest != variant + ".m3u8") return false;
    const std::string text = livePlaylist(loop, variant, startedUnixSeconds_,
                                          (g_get_monotonic_time() - started_) / G_USEC_PER_SEC);
    soup_server_message_set_response(msg, contentTypeFor(rest), SOUP_MEMORY_COPY, text.data(), text.size());
    soup_message_headers_replace(soup_server_message_get_response_headers(msg), "Cache-Control", "no-cache");
    soup_server_message_set_status(msg, SOUP_STATUS_OK, nullptr);
    return true;
  }
  const std::string name = rest.substr(slash + 1);
  if (!safeName(name)) return false;
  const std::string stem = name.substr(0, name.find('.'));
  const bool numbered =
      !stem.empty() && stem.size() < 18 && stem.find_first_not_of("0123456789") == std::string::npos;
  if (!numbered) return serveWithRanges(msg, dir + "/" + name);
  const std::string data = liveSegment(loop, dir, std::stoll(stem));
  if (data.empty()) return false;
  serveBytesWithRanges(msg, data, contentTypeFor(name));
  return true;
}

}  // namespace zentavi::test
