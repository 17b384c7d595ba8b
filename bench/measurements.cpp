/*
 * Drives a program through scripted runs and turns what it saw into a Sample of named numbers.
 * Each measure function opens a ProgramSession, waits for the channel list, then clicks channels
 * and reads back moments that the channel service or the pages stamped on the bench's own
 * monotonic microsecond clock, so their differences are latencies. Memory, file and process counts
 * come from settledUsage and distinctPhysicalBytes over the session's process tree, and CPU comes
 * from treeCpuSeconds read on each side of a window. An exception ends the run early, but the
 * sample keeps every key written before it, and the failure is printed.
 */
#include "bench/measurements.h"

#include <algorithm>
#include <cstdio>
#include <thread>
#include <tuple>
#include <vector>

#include "bench/monotonic_clock.h"
#include "bench/own_network.h"
#include "bench/physical_pages.h"
#include "bench/program_session.h"
#include "bench/tree_usage.h"
#include "tests/support/process_tree.h"

namespace zentavi::bench {
namespace {

constexpr double kMiB = 1024.0 * 1024.0;

// Both arguments are monotonic microseconds and the result is in milliseconds, negative when `to`
// is earlier: 1 500 000 to 1 512 500 gives 12.5.
double milliseconds(long long fromMicroseconds, long long toMicroseconds) {
  return static_cast<double>(toMicroseconds - fromMicroseconds) / 1000.0;
}

// Keys end in `when`, so "list" yields pss_list, processes_list and, only where physical frames
// can be read, pages_list, all in MiB except the count.
void recordMemory(ProgramSession& session, const std::string& when, Sample& sample) {
  const TreeUsage usage = settledUsage(session.pid());
  sample["pss_" + when] = usage.pssBytes / kMiB;
  sample["processes_" + when] = static_cast<double>(usage.processes);
  if (auto pages = distinctPhysicalBytes(test::treePids(session.pid())))
    sample["pages_" + when] = *pages / kMiB;
}

void recordCpu(ProgramSession& session, double seconds, Sample& sample,
               const std::string& key = "cpu_playing") {
  const double cpuBefore = treeCpuSeconds(session.pid());
  // The tree's CPU is read before the wall clock is stamped, and the CPU is divided by the wall
  // time actually elapsed rather than by `seconds`, so oversleeping does not inflate the figure.
  const long long before = monotonicMicroseconds();
  // A measuring window, not a wait for something to happen.
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const double cpu = treeCpuSeconds(session.pid()) - cpuBefore;
  // Percent of one CPU, so it can pass 100 on several cores: 0.3 s of CPU over a 2 s window gives
  // 15.
  sample[key] = 100.0 * cpu / (milliseconds(before, monotonicMicroseconds()) / 1000.0);
}

// Takes the same readings as recordMemory plus open descriptors, under pss_after_<when> and
// similar keys, so measureSwitching can subtract the "base" values from the "all" values.
void recordUsage(ProgramSession& session, const std::string& when, Sample& sample) {
  const TreeUsage usage = settledUsage(session.pid());
  sample["pss_after_" + when] = usage.pssBytes / kMiB;
  sample["fds_after_" + when] = static_cast<double>(usage.openFiles);
  sample["processes_after_" + when] = static_cast<double>(usage.processes);
  // PSS moves with whatever else maps the same libraries; distinct pages do not.
  if (auto pages = distinctPhysicalBytes(test::treePids(session.pid())))
    sample["pages_after_" + when] = *pages / kMiB;
}

void reportFailure(const Program& program, const char* what, const std::exception& e) {
  std::printf("  %s: %s stopped: %s\n", program.name.c_str(), what, e.what());
  std::fflush(stdout);
}

}  // namespace

Sample measurePlayback(const Program& program, const BenchOptions& options, const test::Environment& extra) {
  Sample sample;
  try {
    // The session lives only inside the try, so a thrown failure also tears it down before the
    // partial sample is returned.
    ProgramSession session(program, extra);
    session.awaitList();
    // Runs from the spawn to the service's stamp on the list-ready report, which is start-up until
    // the list is usable.
    sample["start_list"] =
        milliseconds(session.spawnedAt(), session.requestTime("/report?event=list-ready&"));
    recordMemory(session, "list", sample);
    // pickChannel returns the click moment on the service's clock; the two keys after it split the
    // delay into reaching the play request and the page reporting playback.
    const long long clicked = session.pickChannel(1);
    sample["click_request"] = milliseconds(clicked, session.requestTime("/play.asp?id=1"));
    sample["click_playing"] = milliseconds(clicked, session.requestTime("/report?event=playing&id=1&"));
    recordMemory(session, "playing", sample);
    recordCpu(session, options.cpuSeconds, sample);
  } catch (const std::exception& e) {
    reportFailure(program, "playback run", e);
  }
  return sample;
}

namespace {

// Where one pick's time went: every request as the service saw it, from a
// second before the click (a channel prepared while the pointer rested asks
// before it).
void printTimeline(const Program& program, const ProgramSession& session, const NetworkProfile& network,
                   long long clicked, long long done) {
  // Every time printed is relative to the click, so requests made while the pointer rested before
  // it show as negative milliseconds.
  std::printf("    %s, click at 0 ms; done at %.0f ms\n", program.name.c_str(), milliseconds(clicked, done));
  // Lookups exist only when the profile carries an OwnNetwork; on loopback the pointer is null and
  // this part is skipped.
  if (network.network)
    for (const auto& [when, name] : network.network->lookupsSince(clicked))
      if (when <= done) std::printf("      %7.1f lookup of %s\n", milliseconds(clicked, when), name.c_str());
  // A 50 ms margin past `done` shows requests that closely trail the finishing report; time
  // reports are left out.
  for (const test::Request& r : session.requestsSince(clicked - 1'000'000))
    if (r.microseconds <= done + 50000 && r.uri.find("event=time") == std::string::npos)
      std::printf("      %7.1f %s\n", milliseconds(clicked, r.microseconds), r.uri.c_str());
  std::fflush(stdout);
}

}  // namespace

Sample measureZapping(const Program& program, const BenchOptions& options, const test::Environment& extra,
                      const NetworkProfile& network) {
  Sample sample;
  try {
    ProgramSession session(program, extra, true, network);
    session.awaitList();
    // The film first, so every pick after it leaves a playing channel behind
    // (except in a browser, where the channel's window is closed first).
    for (const auto& [channel, key, event] :
         {std::tuple{3, "zap_film", "frame"}, std::tuple{1, "zap_live", "frame"},
          std::tuple{7, "zap_flv", "frame"}, std::tuple{4, "zap_radio", "on-air"}}) {
      const std::string id = std::to_string(channel);
      const long long clicked = session.pickChannel(channel, options.restMs);
      // `done` comes from pageTime, the page's own stamp of the tuple's event for this id, and the
      // result is stored under the profile's prefix so runs over several networks share one map.
      const long long done = session.pageTime("/report?event=" + std::string(event) + "&id=" + id + "&");
      sample[network.keyPrefix + key] = milliseconds(clicked, done);
      if (options.timeline) printTimeline(program, session, network, clicked, done);
      // The demo's live channel is 720p H.264 with AAC.
      if (channel == 1) recordCpu(session, options.cpuSeconds, sample, network.keyPrefix + "cpu_live");
      // For programs without in-place switching, the channel's windows are closed before the next
      // pick; other programs keep the channel playing under it.
      if (!program.takesSwitches) session.closeChannelWindows();
    }
  } catch (const std::exception& e) {
    reportFailure(program, "zapping run", e);
  }
  return sample;
}

Sample measureSession(const Program& program, const BenchOptions& options, const test::Environment& extra) {
  Sample sample;
  try {
    ProgramSession session(program, extra, true);
    session.awaitList();
    const double cpuBefore = treeCpuSeconds(session.pid());
    const unsigned long long bytesBefore = session.bytesServed();
    const long long began = monotonicMicroseconds();
    // Six channels are walked in pairs: i=0 rests on 1 and picks 7, i=2 rests on 3 and picks 4,
    // i=4 rests on 2 and picks 6, then the cycle repeats.
    constexpr int kChannels[] = {1, 7, 3, 4, 2, 6};
    // Time is checked only at the top of a round, so the session overruns sessionSeconds by up to
    // one round of at least 4.7 s plus waits; the rates below divide by the real elapsed time.
    for (std::size_t i = 0; milliseconds(began, monotonicMicroseconds()) < options.sessionSeconds * 1000.0;
         i += 2) {
      session.restOn(kChannels[i % 6], 700);  // read, and moved on
      const int picked = kChannels[(i + 1) % 6];
      const std::string onAir = "/report?event=on-air&id=" + std::to_string(picked) + "&";
      // Counting on-air reports first and waiting for number before + 1 means an earlier on-air
      // report for the same channel cannot end the wait; the returned moment is unused.
      const std::size_t before = session.requestCount(onAir);
      session.pickChannel(picked, options.restMs);
      session.requestTime(onAir, before + 1);
      std::this_thread::sleep_for(std::chrono::seconds(4));  // watched a while
      if (!program.takesSwitches) session.closeChannelWindows();
    }
    const double seconds = milliseconds(began, monotonicMicroseconds()) / 1000.0;
    sample["session_cpu"] = 100.0 * (treeCpuSeconds(session.pid()) - cpuBefore) / seconds;
    sample["session_mib_per_hour"] =
        static_cast<double>(session.bytesServed() - bytesBefore) / kMiB * 3600.0 / seconds;
    sample["session_pss"] = settledUsage(session.pid()).pssBytes / kMiB;
  } catch (const std::exception& e) {
    reportFailure(program, "zapping session", e);
  }
  return sample;
}

Sample measureSwitching(const Program& program, const BenchOptions& options, const test::Environment& extra) {
  Sample sample;
  try {
    ProgramSession session(program, extra);
    session.awaitList();
    std::vector<double> switchTimes;
    for (int i = 1; i <= options.switches; ++i) {
      // Cycles through channels 1, 2, 3, so i = 4 gives 1 again and each switch leaves a different
      // channel.
      const int channel = (i - 1) % 3 + 1;
      const std::string ready = "/report?event=channel-ready&id=" + std::to_string(channel) + "&";
      // As in measureSession, the switch ends at the ready report numbered one past this count,
      // never at an older one.
      const std::size_t before = session.requestCount(ready);
      const long long clicked = session.pickChannel(channel);
      switchTimes.push_back(milliseconds(clicked, session.requestTime(ready, before + 1)));
      // The base reading is taken once, after baseSwitches switches; if that is zero or beyond
      // switches it never happens and no growth key is written.
      if (i == options.baseSwitches) recordUsage(session, "base", sample);
      if (i % 100 == 0) {
        std::printf("  %s: %d switches\n", program.name.c_str(), i);
        std::fflush(stdout);
      }
    }
    recordUsage(session, "all", sample);
    // Growth is written per metric only when both readings exist, so pages_growth is absent where
    // physical frames could not be read.
    for (const std::string what : {"pss", "pages"})
      if (sample.contains(what + "_after_base") && sample.contains(what + "_after_all"))
        sample[what + "_growth"] = sample[what + "_after_all"] - sample[what + "_after_base"];
    // Places the element that belongs at index size/2 in sorted order. With an even count this is
    // the upper of the two middle values, for example index 2 of 4. On an empty vector it does
    // nothing, and the guard below skips the key.
    std::nth_element(switchTimes.begin(), switchTimes.begin() + switchTimes.size() / 2, switchTimes.end());
    if (!switchTimes.empty()) sample["switch_time"] = switchTimes[switchTimes.size() / 2];
  } catch (const std::exception& e) {
    reportFailure(program, "switch run", e);
  }
  return sample;
}

}  // namespace zentavi::bench
