/*
 * Turns the command line into BenchOptions with GOption. Integer and double options write straight
 * over the struct's defaults. Strings and flags land in GLib-typed locals and are copied into the
 * struct afterwards. A parse error, a leftover argument, an unknown --network or --sound-server
 * word and out-of-range numbers are checked in that order. Only the first problem found is
 * printed, followed by the usage.
 */
#include "bench/bench_options.h"

#include <glib.h>

#include <cstdio>
#include <memory>

#include "base/owned.h"

namespace zentavi::bench {
namespace {

struct OptionContextFree {
  void operator()(GOptionContext* context) const { g_option_context_free(context); }
};
using OptionContextPtr = std::unique_ptr<GOptionContext, OptionContextFree>;

// GOption leaves a string unset when its option is not given.
void takeString(gchar* given, std::string& into) {
  // The string GOption allocated is freed here whether or not it is copied. A null pointer means
  // the option was absent and the default stays.
  const GCharPtr owned(given);
  if (owned) into = owned.get();
}

// switchRuns must be at least 1 and cpuSeconds above zero. Every other count may be 0, which skips
// its part.
bool inRange(const BenchOptions& o) {
  return o.runs >= 0 && o.warmups >= 0 && o.switches >= 0 && o.switchRuns >= 1 && o.zapRuns >= 0 &&
         o.restMs >= 0 && o.sessionSeconds >= 0 && o.startRounds >= 0 && o.busyCores >= 0 &&
         o.cpuSeconds > 0 && o.oneWayMs >= 0 && o.resolverMs >= 0;
}

}  // namespace

std::optional<BenchOptions> parseOptions(int argc, char** argv) {
  BenchOptions o;
  // GOption writes gboolean for G_OPTION_ARG_NONE, so the flags cannot point straight at the
  // struct's bool fields.
  gboolean timeline = FALSE, viewerOnly = FALSE;
  gchar *miniBrowser = nullptr, *compared = nullptr, *childLog = nullptr, *network = nullptr,
        *soundServer = nullptr;
  // Each target keeps its current value when its option is absent. The entry with a null long name
  // ends the table.
  const GOptionEntry entries[] = {
      {"runs", 0, 0, G_OPTION_ARG_INT, &o.runs, "Measured runs of each program", "N"},
      {"warmups", 0, 0, G_OPTION_ARG_INT, &o.warmups,
       "Unmeasured runs first, for the disk cache and the media registry", "N"},
      {"switches", 0, 0, G_OPTION_ARG_INT, &o.switches,
       "Channel switches of the long switch test; 0 skips it", "N"},
      {"switch-runs", 0, 0, G_OPTION_ARG_INT, &o.switchRuns,
       "How often the switch test runs for each program", "N"},
      {"zap-runs", 0, 0, G_OPTION_ARG_INT, &o.zapRuns,
       "Zapping rounds through the demo's channels; 0 skips them", "N"},
      {"rest-ms", 0, 0, G_OPTION_ARG_INT, &o.restMs,
       "How long the pointer rests on a channel before each zapping click (a user who reads first)", "MS"},
      {"session-seconds", 0, 0, G_OPTION_ARG_INT, &o.sessionSeconds,
       "A session of ordinary zapping this long, for what preparing channels costs; 0 skips it", "S"},
      {"start-rounds", 0, 0, G_OPTION_ARG_INT, &o.startRounds,
       "Rounds of starts through every demo channel, for how dependably each starts; 0 skips them", "N"},
      {"busy-cores", 0, 0, G_OPTION_ARG_INT, &o.busyCores,
       "Cores the bench keeps busy itself while it measures, as other work on the machine would", "N"},
      {"viewer-only", 0, 0, G_OPTION_ARG_NONE, &viewerOnly,
       "Measure the viewer alone (and the build given to --compare)", nullptr},
      {"sound-server", 0, 0, G_OPTION_ARG_STRING, &soundServer,
       "Play sound into a sound server of the bench's own (one sink that plays to nothing), as a "
       "desktop would; otherwise the engine finds no server",
       "pulseaudio|pipewire"},
      {"cpu-seconds", 0, 0, G_OPTION_ARG_DOUBLE, &o.cpuSeconds,
       "The window CPU time is measured over while a channel plays", "S"},
      {"minibrowser", 0, 0, G_OPTION_ARG_FILENAME, &miniBrowser,
       "MiniBrowser to measure (default: where WebKitGTK installs it)", "PATH"},
      {"compare", 0, 0, G_OPTION_ARG_FILENAME, &compared,
       "Another build of the viewer (an earlier one, say) to measure as a column of its own", "VIEWER"},
      {"child-log", 0, 0, G_OPTION_ARG_FILENAME, &childLog, "Where the programs' own output goes", "FILE"},
      {"network", 0, 0, G_OPTION_ARG_STRING, &network,
       "Zapping with the service on loopback, across the bench's own network, or both", "loopback|far|both"},
      {"one-way-ms", 0, 0, G_OPTION_ARG_INT, &o.oneWayMs, "That network's delay each way", "N"},
      {"resolver-ms", 0, 0, G_OPTION_ARG_INT, &o.resolverMs, "And its resolver's", "N"},
      {"timeline", 0, 0, G_OPTION_ARG_NONE, &timeline, "Print the requests behind every zap", nullptr},
      {nullptr, 0, 0, G_OPTION_ARG_NONE, nullptr, nullptr, nullptr},
  };
  const OptionContextPtr context(g_option_context_new(nullptr));
  g_option_context_set_summary(
      context.get(), "Measures the viewer side by side with the reference program and the browsers.");
  g_option_context_add_main_entries(context.get(), entries, nullptr);
  GError* error = nullptr;
  // Parsing removes the options it recognizes from argc and argv, leaving the program name and any
  // stray words.
  const bool parsed = g_option_context_parse(context.get(), &argc, &argv, &error);
  // Owned at once, so the error is freed on every return path.
  const GErrorPtr failed(error);
  takeString(miniBrowser, o.miniBrowser);
  takeString(compared, o.compared);
  takeString(childLog, o.childLog);
  // An absent --network leaves "both", which makes loopback and far both true.
  std::string networks = "both";
  takeString(network, networks);
  o.timeline = timeline;
  o.viewerOnly = viewerOnly;
  takeString(soundServer, o.soundServer);
  // Set before the word is checked. An unknown word would set both, but the check below then
  // returns nullopt.
  o.loopback = networks != "far";
  o.far = networks != "loopback";
  // Only the first problem is kept: each later check runs only while problem is still empty.
  std::string problem = failed ? failed->message : "";
  // After parsing, argv[1] is the first word that was not an option.
  if (problem.empty() && argc > 1) problem = std::string("unexpected argument ") + argv[1];
  if (problem.empty() && networks != "loopback" && networks != "far" && networks != "both")
    problem = "--network takes loopback, far or both";
  if (problem.empty() && !o.soundServer.empty() && o.soundServer != "pulseaudio" &&
      o.soundServer != "pipewire")
    problem = "--sound-server takes pulseaudio or pipewire";
  if (problem.empty() && !inRange(o)) problem = "a count or a time out of range";
  // The reason goes to stderr and the full help text to stdout.
  if (!parsed || !problem.empty()) {
    std::fprintf(stderr, "viewer_bench: %s\n", problem.c_str());
    const GCharPtr help(g_option_context_get_help(context.get(), TRUE, nullptr));
    std::fputs(help.get(), stdout);
    return std::nullopt;
  }
  // The short point of comparison cannot lie beyond the long one.
  if (o.switches < o.baseSwitches) o.baseSwitches = o.switches;
  return o;
}

}  // namespace zentavi::bench
