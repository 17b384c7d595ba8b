// viewer_bench: measures the viewer side by side with the reference program
// (both process models) and MiniBrowser, on this machine and in one run, and
// prints medians with their spread. Times are only reported, never judged:
// it fails only when a program could not be run at all.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "bench/bench_options.h"
#include "bench/measurements.h"
#include "bench/own_network.h"
#include "bench/programs.h"
#include "bench/results_table.h"
#include "bench/shared_cache.h"
#include "bench/start_quality.h"
#include "tests/support/null_sink.h"

namespace zentavi::bench {
namespace {

// Takes the text after the ": " on the first line that starts with "model name"; it is used only
// in the header line.
std::string cpuModel() {
  std::ifstream in("/proc/cpuinfo");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
  return "unknown CPU";
}

// The first three fields of /proc/loadavg, the averages over one, five and fifteen minutes.
std::string loadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

// Prints one line per measurement with only the keys the sample holds, in this fixed order. A key
// that a measurement does not produce is left out, not printed as zero.
void printProgress(const std::string& what, const Program& program, const Sample& s) {
  std::string line = "  " + what + " " + program.name + ":";
  char part[64];
  for (const char* key : {"start_list",    "click_request", "click_playing",
                          "zap_film",      "zap_live",      "zap_flv",
                          "zap_radio",     "far_zap_film",  "far_zap_live",
                          "far_zap_flv",   "far_zap_radio", "cpu_live",
                          "far_cpu_live",  "pss_list",      "pss_playing",
                          "cpu_playing",   "switch_time",   "pss_after_base",
                          "pss_after_all", "session_cpu",   "session_mib_per_hour",
                          "session_pss",   "start_reloads"})
    if (auto v = s.find(key); v != s.end()) {
      std::snprintf(part, sizeof part, " %s=%.1f", key, v->second);
      line += part;
    }
  std::printf("%s\n", line.c_str());
  // Flushed each time so that progress shows during long runs even when stdout is a pipe.
  std::fflush(stdout);
}

// The programs' own output would bury the table; it goes to a file instead.
void sendChildOutputTo(const std::string& file) {
  // Only stderr is redirected, so stdout keeps the progress lines and the table. dup2 does not
  // copy O_CLOEXEC, so the programs started later inherit the log as their stderr.
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // When the file cannot be opened, the programs' output stays on the bench's own stderr.
  if (fd < 0) return;
  dup2(fd, STDERR_FILENO);
  close(fd);
}

// The network profiles zapping is measured on. The bench's own network is
// made first, before any thread is.
std::vector<NetworkProfile> networkProfiles(const BenchOptions& options,
                                            std::unique_ptr<OwnNetwork>& network) {
  std::vector<NetworkProfile> profiles;
  if (options.loopback) profiles.push_back(kLoopback);
  // Far profiles are needed only when zapping runs. Without them no network is built and no root
  // is needed.
  if (!options.far || options.zapRuns == 0) return profiles;
  try {
    // run() calls this before BusyCores starts its threads, which keeps the order the comment
    // above asks for.
    network = std::make_unique<OwnNetwork>(Distances{std::chrono::milliseconds(options.oneWayMs),
                                                     std::chrono::milliseconds(options.resolverMs)});
  } catch (const std::system_error& e) {
    // Without the network the bench goes on with loopback alone, so the far_ keys are missing from
    // every sample.
    std::printf("note: no network of the bench's own (%s; it needs root): only loopback is measured\n",
                e.what());
    return profiles;
  }
  // The profile points into the network, which run() keeps alive in its unique_ptr until it
  // returns.
  profiles.push_back({"network", "far_", network->farLauncher(), OwnNetwork::kFarAddress, network.get()});
  const auto [lookup, roundTrip] = network->measured();
  std::printf(
      "network: the service %d ms away each way, names resolved in %d ms; measured: a lookup %.1f ms, "
      "a round trip %.1f ms\n",
      options.oneWayMs, options.resolverMs, lookup, roundTrip);
  return profiles;
}

// Other work on the machine, as users have it: each thread spins on a core
// until the bench ends.
class BusyCores {
 public:
  explicit BusyCores(int cores) {
    for (int i = 0; i < cores; ++i)
      threads_.emplace_back([this] {
        // A relaxed load is enough: the flag only has to be seen at some point, and no other data
        // passes through it.
        while (!stop_.load(std::memory_order_relaxed)) {
        }
      });
  }
  BusyCores(const BusyCores&) = delete;
  BusyCores& operator=(const BusyCores&) = delete;
  // Each thread is joined before the vector is destroyed. Destroying a joinable std::thread would
  // end the program.
  ~BusyCores() {
    stop_ = true;
    for (std::thread& t : threads_) t.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

int run(const BenchOptions& options) {
  std::unique_ptr<OwnNetwork> network;
  const std::vector<NetworkProfile> profiles = networkProfiles(options, network);
  std::printf("viewer bench: %ld cores, %s, WebKitGTK %s; %d runs (+%d warm-up), %d switches\n",
              sysconf(_SC_NPROCESSORS_ONLN), cpuModel().c_str(), WEBKIT_VERSION, options.runs,
              options.warmups, options.switches);
  // Anything else busy on the machine shows in every number: say how busy it was.
  std::printf("load average before: %s; the programs' own output: %s\n", loadAverage().c_str(),
              options.childLog.c_str());
  const auto began = std::chrono::steady_clock::now();
  // From here on, the bench's own stderr and that of every program it starts go to the log. The
  // header above is on stdout and stays on the terminal.
  sendChildOutputTo(options.childLog);
  // The busy threads run until run() returns, so every measurement below runs under the same load.
  const BusyCores busy(options.busyCores);
  const std::vector<Program> programs = programsToMeasure(options);

  const SharedCache cache;
  // Every measurement gets this environment, and the sound server's address is added to it below.
  test::Environment extra = cache.environment();
  std::unique_ptr<test::NullSink> sound;
  if (!options.soundServer.empty()) {
    sound = std::make_unique<test::NullSink>(
        options.soundServer == "pipewire" ? test::SoundServer::kPipeWire : test::SoundServer::kPulseAudio);
    // An empty address leaves PULSE_SERVER unset. Both kinds of server are reached through that
    // one variable.
    if (sound->address().empty())
      std::printf("note: the sound server did not start; sound goes nowhere\n");
    else
      extra["PULSE_SERVER"] = sound->address();
  }

  // Warm-up samples are printed and then dropped. They never reach the results.
  for (int w = 1; w <= options.warmups; ++w)
    for (const Program& p : programs) printProgress("warm-up", p, measurePlayback(p, options, extra));
  Results results;
  // Programs take turns in each round, so a drift of the machine touches all alike.
  for (int r = 1; r <= options.runs; ++r)
    for (const Program& p : programs) {
      results[p.name].push_back(measurePlayback(p, options, extra));
      printProgress("run " + std::to_string(r) + "/" + std::to_string(options.runs), p,
                    results[p.name].back());
    }
  for (int r = 1; r <= options.zapRuns; ++r)
    for (const NetworkProfile& n : profiles)
      for (const Program& p : programs) {
        // emplace_back returns the new sample, so it is printed where it is stored.
        Sample& into = results[p.name].emplace_back(measureZapping(p, options, extra, n));
        printProgress("zap " + std::to_string(r) + "/" + std::to_string(options.zapRuns) + " " + n.name, p,
                      into);
      }
  // Starts and the session run once for each program, after all zapping rounds.
  for (const Program& p : programs)
    if (options.startRounds > 0) {
      results[p.name].push_back(measureStarts(p, options, extra));
      printProgress("starts", p, results[p.name].back());
    }
  for (const Program& p : programs)
    if (options.sessionSeconds > 0) {
      results[p.name].push_back(measureSession(p, options, extra));
      printProgress("session", p, results[p.name].back());
    }
  // The switch test runs only when switches > 0, and only for programs that take switches.
  // switchRuns is at least 1 after parseOptions.
  for (int r = 1; options.switches > 0 && r <= options.switchRuns; ++r)
    for (const Program& p : programs)
      if (p.takesSwitches) {
        results[p.name].push_back(measureSwitching(p, options, extra));
        printProgress("switches", p, results[p.name].back());
      }

  printTable(programs, results, options);
  const auto minutes = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() / 60;
  std::printf("load average after: %s; the bench took %.1f minutes\n", loadAverage().c_str(), minutes);
  int status = 0;
  for (const Program& p : programs) {
    bool started = false;
    // A program counts as started if any of its samples holds a value.
    for (const Sample& s : results[p.name]) started = started || !s.empty();
    // Programs with Role::kOther are measured but not required to show a list.
    if (!started && p.role != Role::kOther) {
      std::printf("error: %s never showed its list\n", p.name.c_str());
      status = 1;
    }
  }
  return status;
}

}  // namespace
}  // namespace zentavi::bench

int main(int argc, char** argv) {
  const auto options = zentavi::bench::parseOptions(argc, argv);
  // parseOptions has already printed the usage. Status 2 sets a bad command line apart from status
  // 1, a program that never showed its list.
  if (!options) return 2;
  return zentavi::bench::run(*options);
}
