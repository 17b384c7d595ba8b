// Every kind of stream the demo's channels use plays as soon as the channel
// is picked in the list, with sound and a moving picture, and keeps playing:
// no click in the player is needed.
//
// Each run prints how long the channel took from the click to playing. With
// ZENTAVI_MEASURE_CPU_SECONDS=N set it also prints the CPU the viewer's whole
// process tree used over N s of playing, as a share of one core: the figures
// of the README's format table.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>

#include "tests/blackbox/viewer_fixture.h"
#include "tests/support/process_tree.h"

namespace zentavi::test {
namespace {

struct Format {
  const char* name;
  int channel;  // in the demo's list
  bool video;   // false: sound alone, no frames to count
};
std::ostream& operator<<(std::ostream& out, const Format& f) {
  return out << f.name << " (channel " << f.channel << ")";
}

// What the page reports every second: its media element's currentTime and
// the video frames it has shown so far.
struct Report {
  long long microseconds;  // on the service's clock
  double time;
  long frames;
};

long long monotonicMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double secondsOf(long long microseconds) { return static_cast<double>(microseconds) / 1e6; }

// The CPU time of a process tree so far, by process, in clock ticks.
std::map<pid_t, unsigned long long> cpuTicksByProcess(pid_t root) {
  std::map<pid_t, unsigned long long> ticks;
  for (const ProcessInfo& p : processTree(root)) ticks[p.pid] = p.cpuTicks;
  return ticks;
}

class FormatTest : public ViewerTest, public ::testing::WithParamInterface<Format> {
 protected:
  std::vector<Report> reports(int channel) {
    std::vector<Report> found;
    const std::string event = "event=time&id=" + std::to_string(channel) + "&t=";
    for (const Request& r : service().requestsFor(event)) {
      const std::string rest = r.uri.substr(r.uri.find(event) + event.size());
      const auto frames = rest.find("&frames=");
      found.push_back({r.microseconds, std::stod(rest),
                       frames == std::string::npos ? 0 : std::stol(rest.substr(frames + 8))});
    }
    return found;
  }
  // The first report at least `after` µs past `from` on the service's clock.
  bool reportAfter(int channel, long long from, long long after, Report& found) {
    return waitUntil([&] {
      const auto r = reports(channel);
      if (r.empty() || r.back().microseconds - from < after) return false;
      found = r.back();
      return true;
    });
  }

  // The share of one core the viewer's process tree used while the page
  // played on for `seconds`, printed.
  void measureCpu(int channel, int seconds) {
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    const auto before = cpuTicksByProcess(viewer().pid());
    const long long from = monotonicMicroseconds();
    Report end{};
    ASSERT_TRUE(reportAfter(channel, from, seconds * 1'000'000LL, end));
    const auto after = cpuTicksByProcess(viewer().pid());
    const long long to = monotonicMicroseconds();
    unsigned long long used = 0;
    for (const auto& [pid, ticks] : after) {
      const auto was = before.find(pid);
      used += ticks - (was == before.end() ? 0 : std::min(was->second, ticks));
    }
    const double share =
        100.0 * static_cast<double>(used) / static_cast<double>(ticksPerSecond) / secondsOf(to - from);
    std::printf("%s: CPU %.0f %% of one core over %.1f s (%zu processes)\n", GetParam().name, share,
                secondsOf(to - from), after.size());
  }
};

TEST_P(FormatTest, APickedChannelPlaysAtOnceAndKeepsPlaying) {
  const int channel = GetParam().channel;
  Launch launch;
  launch.media = DEMO_MEDIA;
  start({}, DEMO_SITE, VIEWER_PATH, launch);
  ASSERT_TRUE(listReported("list-ready")) << reportLog();
  pickChannel(channel);
  const long long clicked = monotonicMicroseconds();
  const std::string id = "&id=" + std::to_string(channel);
  ASSERT_TRUE(listReported("playing" + id)) << reportLog();
  std::printf("%s: click to playing %.0f ms\n", GetParam().name,
              1000 * secondsOf(service().requestsFor("event=playing" + id).front().microseconds - clicked));
  EXPECT_EQ(listReports("autoplay-refused" + id), 0u) << "it plays, but muted";
  // From the first report after playing, 4 s on the service's clock.
  Report first{};
  ASSERT_TRUE(reportAfter(channel, 0, 0, first));
  Report later{};
  ASSERT_TRUE(reportAfter(channel, first.microseconds, 4'000'000, later));
  EXPECT_GE(later.time - first.time, 3.0) << reportLog();
  std::printf("%s: %.1f s played, %ld frames shown in %.1f s\n", GetParam().name, later.time - first.time,
              later.frames - first.frames, secondsOf(later.microseconds - first.microseconds));
  // A second's worth of frames at least: the picture is decoded and shown,
  // not only the sound played.
  if (GetParam().video) {
    EXPECT_GE(later.frames - first.frames, 25) << reportLog();
  }
  EXPECT_EQ(listReports("error" + id), 0u) << reportLog();
  EXPECT_EQ(viewerWindows(), 1u);
  if (const char* seconds = std::getenv("ZENTAVI_MEASURE_CPU_SECONDS"))
    measureCpu(channel, std::atoi(seconds));
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatTest,
                         ::testing::Values(Format{"LiveHlsTsThroughHlsJs", 1, true},
                                           Format{"LiveHlsFmp4ThroughHlsJs", 2, true},
                                           Format{"ProgressiveMp4WithSound", 3, true},
                                           Format{"EndlessRadio", 4, false},
                                           Format{"LiveHlsTsInANativeVideoElement", 5, true},
                                           Format{"LiveHlsFmp4ThroughHlsJsSecondChannel", 6, true},
                                           Format{"LiveHttpFlvThroughMpegtsJs", 7, true},
                                           Format{"LiveHevcFmp4HlsThroughHlsJs", 8, true}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace zentavi::test
