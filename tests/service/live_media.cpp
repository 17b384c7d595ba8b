#include "tests/service/live_media.h"

#include <sstream>
#include <utility>
#include <vector>

#include "tests/service/endless_stream.h"
#include "tests/service/file_answers.h"

namespace zentavi::test {
namespace {

constexpr long long kWindowSegments = 6;

// The finished (VOD) playlist the segmenter wrote for one loop.
struct Loop {
  long long targetSeconds = 0;
  bool hasMap = false;
  std::vector<std::pair<std::string, std::string>> segments;  // EXTINF line, file name
};

Loop readLoop(const std::string& file) {
  Loop loop;
  std::istringstream lines(readFile(file));
  std::string extinf;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("#EXT-X-TARGETDURATION:", 0) == 0) loop.targetSeconds = std::stoll(line.substr(22));
    if (line.rfind("#EXT-X-MAP:", 0) == 0) loop.hasMap = true;
    if (line.rfind("#EXTINF:", 0) == 0) extinf = line;
    if (!line.empty() && line[0] != '#') loop.segments.emplace_back(extinf, line);
  }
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
// Every wrap restarts the loop's timestamps, so it is a discontinuity; the
// first segment's discontinuity number counts the wraps before it. Each
// segment's wall-clock time is what lets hls.js place the segments after a
// wrap: without it, playback stalled a few seconds after every wrap.
std::string livePlaylist(const Loop& loop, const std::string& variant, gint64 startedUnixSeconds,
                         long long elapsedSeconds) {
  const auto n = static_cast<long long>(loop.segments.size());
  const long long first = elapsedSeconds / loop.targetSeconds;
  std::string text = "#EXTM3U\n#EXT-X-VERSION:" + std::string(loop.hasMap ? "7" : "3") +
                     "\n#EXT-X-TARGETDURATION:" + std::to_string(loop.targetSeconds) +
                     "\n#EXT-X-MEDIA-SEQUENCE:" + std::to_string(first) +
                     "\n#EXT-X-DISCONTINUITY-SEQUENCE:" + std::to_string(first / n) + "\n";
  if (loop.hasMap) text += "#EXT-X-MAP:URI=\"" + variant + "/init.mp4\"\n";
  for (long long k = first; k < first + kWindowSegments; ++k) {
    if (k > first && k % n == 0) text += "#EXT-X-DISCONTINUITY\n";
    const auto& [extinf, name] = loop.segments[static_cast<std::size_t>(k % n)];
    text += "#EXT-X-PROGRAM-DATE-TIME:" + isoTime(startedUnixSeconds + k * loop.targetSeconds) + "\n";
    text += extinf + "\n" + variant + "/" + std::to_string(k) + extensionOf(name) + "\n";
  }
  return text;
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
  const auto n = static_cast<long long>(loop.segments.size());
  return serveWithRanges(msg,
                         dir + "/" + loop.segments[static_cast<std::size_t>(std::stoll(stem) % n)].second);
}

}  // namespace zentavi::test
