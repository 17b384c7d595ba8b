/*
 * Measures how the demo's channels start in one program. A single session on the demo service
 * picks each demo channel in turn for the configured number of rounds. Each start records
 * click-to-playing time from the page's own stamp, the time lost to stalls over the first 8 s of
 * playback, and whether the play page was requested more than once. After all rounds, the
 * per-channel medians and the share of starts within 3 s go into a Sample under the keys the
 * results table prints. An exception stops the run, and the Sample is returned without the
 * per-channel keys.
 */
#include "bench/start_quality.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/program_session.h"
#include "tests/support/wait.h"

namespace zentavi::bench {
namespace {

using namespace std::chrono_literals;

// What the issue of a start is judged by.
constexpr auto kPlayDeadline = 10s;
// A start counts as prompt, toward the "within 3 s" row, when its click-to-playing time is at or
// under this many milliseconds.
constexpr double kPromptMs = 3'000;
constexpr long long kWatchedMicroseconds = 8'000'000;
// A separate sentinel is needed because a measured loss can itself be negative, so -1 could be a
// real value.
constexpr double kUnmeasured = -1e9;

// Returns -1 on empty input; the callers here only pass vectors they have checked are non-empty.
double median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The value of `name` in a report's query, which the demo page writes.
double queryValue(const std::string& uri, const std::string& name) {
  const std::size_t at = uri.find("&" + name + "=");
  // stod reads only the leading number and stops at the next "&". For "...&at=12.5&t=..." and name
  // "at", this yields 12.5; an absent name yields -1.
  return at == std::string::npos ? -1 : std::stod(uri.substr(at + name.size() + 2));
}

// Returns the first matching request, in the service's order, among those seen at or after
// `since`.
std::optional<test::Request> firstSince(const ProgramSession& session, long long since,
                                        const std::string& part) {
  for (const test::Request& r : session.requestsSince(since))
    if (r.uri.find(part) != std::string::npos) return r;
  return std::nullopt;
}

struct Start {
  double ms = -1;               // click → playing, by the page's stamp; -1: it never played
  double lostMs = kUnmeasured;  // of the first 8 s playing
  bool reloaded = false;
};

// The page reports `playing` with its media's time then, and its media's
// time once a second after: what the wall clock gained over the media's
// in the first 8 s was spent stalled.
Start startOnce(ProgramSession& session, int channel, int restMs) {
  Start start;
  const std::string id = std::to_string(channel);
  const std::string playing = "/report?event=playing&id=" + id + "&";
  const std::string page = "play.asp?id=" + id;
  // Counts are taken before the click, so the report this start causes is the (playedBefore +
  // 1)-th.
  const std::size_t playedBefore = session.requestCount(playing);
  const std::size_t pagesBefore = session.requestCount(page);
  const long long clicked = session.pickChannel(channel, restMs);
  // With no playing report within 10 s, `ms` stays -1 and `lostMs` stays unmeasured.
  if (!test::waitUntil([&] { return session.requestCount(playing) > playedBefore; }, kPlayDeadline))
    return start;
  // pageTime moves the page's wall-clock stamp onto the monotonic clock of `clicked`. A stamp
  // 1,250,000 µs after the click gives 1250 ms.
  start.ms = static_cast<double>(session.pageTime(playing, playedBefore + 1) - clicked) / 1000.0;
  const auto played = firstSince(session, clicked, playing);
  const double mediaAtPlaying = played ? queryValue(played->uri, "at") : -1;
  const std::string tick = "/report?event=time&id=" + id + "&";
  std::optional<test::Request> later;
  if (played && mediaAtPlaying >= 0 &&
      test::waitUntil(
          [&] {
            // Waits for the first time tick that arrived at least 8 s after the playing report
            // arrived, for up to 14 s.
            return (later = firstSince(session, played->microseconds + kWatchedMicroseconds, tick))
                .has_value();
          },
          kPlayDeadline + 4s)) {
    const double wallMs = static_cast<double>(later->microseconds - played->microseconds) / 1000.0;
    // Below zero the media's time jumped ahead (a live player catching up).
    start.lostMs = wallMs - 1000.0 * (queryValue(later->uri, "t") - mediaAtPlaying);
  }
  // More than one new request for the play page during this start counts as a reload.
  start.reloaded = session.requestCount(page) - pagesBefore > 1;
  return start;
}

}  // namespace

Sample measureStarts(const Program& program, const BenchOptions& options, const test::Environment& extra) {
  Sample sample;
  try {
    ProgramSession session(program, extra, true);
    session.awaitList();
    std::vector<std::vector<double>> times(kDemoChannels.size()), losses(kDemoChannels.size());
    std::vector<int> prompt(kDemoChannels.size(), 0), tries(kDemoChannels.size(), 0);
    int reloads = 0;
    for (int round = 1; round <= options.startRounds; ++round)
      for (std::size_t i = 0; i < kDemoChannels.size(); ++i) {
        const Start s = startOnce(session, kDemoChannels[i].id, options.restMs);
        ++tries[i];
        if (s.ms >= 0) times[i].push_back(s.ms);
        if (s.ms >= 0 && s.ms <= kPromptMs) ++prompt[i];
        // A negative loss (the player caught up) is clamped to 0 before it enters the median.
        if (s.lostMs != kUnmeasured) losses[i].push_back(std::max(0.0, s.lostMs));
        reloads += s.reloaded;
        std::printf("  start %s, %s: playing %.0f ms, lost %.0f ms%s\n", program.name.c_str(),
                    kDemoChannels[i].format, s.ms, s.lostMs, s.reloaded ? ", loaded twice" : "");
        std::fflush(stdout);
        // Programs that open a window per channel have their channel windows closed after each
        // start, so the next click reaches the list.
        if (!program.takesSwitches) session.closeChannelWindows();
      }
    for (std::size_t i = 0; i < kDemoChannels.size(); ++i) {
      const std::string id = std::to_string(kDemoChannels[i].id);
      if (!times[i].empty()) sample["start_" + id] = median(times[i]);
      // The share is taken over every try, failed starts included: 2 prompt starts out of 3 tries
      // gives 66.7.
      if (tries[i] > 0) sample["start3_" + id] = 100.0 * prompt[i] / tries[i];
      if (!losses[i].empty()) sample["stall_" + id] = median(losses[i]);
    }
    sample["start_reloads"] = reloads;
  } catch (const std::exception& e) {
    std::printf("  %s: start run stopped: %s\n", program.name.c_str(), e.what());
    std::fflush(stdout);
  }
  return sample;
}

}  // namespace zentavi::bench
