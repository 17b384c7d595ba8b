/*
 * Prints the bench's results as a table with one row per metric key and one column per program.
 * rows() fixes the order of the rows, with labels built from the switch counts in the options and
 * three rows for each demo channel. For every row, each program's samples holding that key are
 * reduced to a median with its min–max and padded into a fixed-width column. The last column is
 * the viewer's ratio to whichever reference has the lower median. Rows that no program reached are
 * left out, and a cell from fewer runs than the most any program reached is marked with its count.
 */
#include "bench/results_table.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>
#include <vector>

#include "bench/start_quality.h"

namespace zentavi::bench {
namespace {

// The median and the spread of one metric over several runs.
struct Summary {
  double median = 0, min = 0, max = 0;
  std::size_t count = 0;
};

// Takes the values by copy so sorting leaves the caller's vector alone. For {3, 1, 2, 4} the
// sorted values are 1, 2, 3, 4; n is 4, so the median is (2 + 3) / 2 = 2.5, with min 1 and max 4.
std::optional<Summary> summarize(std::vector<double> values) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  // An odd count takes the middle element, e.g. index 1 of three; an even count averages the two
  // middle ones.
  const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return Summary{median, values.front(), values.back(), n};
}

// `key` must match the keys the measurements write into a Sample; `decimals` sets how every number
// in that row is printed.
struct Row {
  std::string key;
  std::string label;
  int decimals;
};

// The order of this vector is the order in which the rows are printed.
std::vector<Row> rows(const BenchOptions& o) {
  const std::string base = std::to_string(o.baseSwitches), all = std::to_string(o.switches);
  std::vector<Row> table = {
      {"start_list", "start → list loaded (ms)", 0},
      {"click_request", "click → channel request (ms)", 1},
      {"click_playing", "click → playing (ms)", 0},
      {"zap_live", "zap, loopback: click → live HLS 1st frame (ms)", 0},
      {"zap_flv", "zap, loopback: click → HTTP-FLV 1st frame (ms)", 0},
      {"zap_film", "zap, loopback: click → film 1st frame (ms)", 0},
      {"zap_radio", "zap, loopback: click → radio on the air (ms)", 0},
      {"far_zap_live", "zap, network: click → live HLS 1st frame (ms)", 0},
      {"far_zap_flv", "zap, network: click → HTTP-FLV 1st frame (ms)", 0},
      {"far_zap_film", "zap, network: click → film 1st frame (ms)", 0},
      {"far_zap_radio", "zap, network: click → radio on the air (ms)", 0},
      {"session_cpu", "zapping session: CPU (% core)", 1},
      {"session_mib_per_hour", "zapping session: fetched (MiB per hour)", 0},
      {"session_pss", "zapping session: PSS at its end (MiB)", 1},
  };
  // The keys built from each channel's id are the same ones measureStarts writes, so a renamed key
  // there leaves its row empty.
  for (const DemoChannel& c : kDemoChannels) {
    const std::string id = std::to_string(c.id), format = std::string("start, ") + c.format;
    table.push_back({"start_" + id, format + ": click → playing (ms)", 0});
    table.push_back({"start3_" + id, format + ": within 3 s (%)", 0});
    table.push_back({"stall_" + id, format + ": lost to stalls (ms)", 0});
  }
  table.push_back({"start_reloads", "starts whose page was loaded twice", 0});
  const Row rest[] = {
      {"cpu_live", "CPU, live 720p H.264 playing (% core)", 1},
      {"far_cpu_live", "CPU, live 720p H.264, network (% core)", 1},
      {"pss_list", "PSS, list (MiB)", 1},
      {"pages_list", "distinct pages, list (MiB)", 1},
      {"processes_list", "processes, list", 0},
      {"pss_playing", "PSS, playing (MiB)", 1},
      {"pages_playing", "distinct pages, playing (MiB)", 1},
      {"processes_playing", "processes, playing", 0},
      {"cpu_playing", "CPU while playing (% core)", 1},
      {"switch_time", "one switch, click → ready (ms)", 0},
      {"pss_after_base", "PSS after " + base + " switches (MiB)", 1},
      {"pss_after_all", "PSS after " + all + " switches (MiB)", 1},
      {"pss_growth", "PSS growth " + base + " → " + all + " (MiB)", 1},
      {"pages_after_base", "distinct pages after " + base + " (MiB)", 1},
      {"pages_after_all", "distinct pages after " + all + " (MiB)", 1},
      {"pages_growth", "distinct pages growth " + base + " → " + all + " (MiB)", 1},
      {"fds_after_base", "open files after " + base, 0},
      {"fds_after_all", "open files after " + all, 0},
      {"processes_after_base", "processes after " + base, 0},
      {"processes_after_all", "processes after " + all, 0},
  };
  table.insert(table.end(), std::begin(rest), std::end(rest));
  return table;
}

// Padding by characters, not bytes: the labels hold arrows and dashes.
std::string padded(const std::string& text, std::size_t width) {
  std::size_t characters = 0;
  // Counts every byte that is not a UTF-8 continuation byte, so "→", which takes three bytes,
  // counts as one character.
  for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
  // Text already as wide as the column is returned whole rather than cut, which pushes the later
  // columns of that line to the right.
  return characters >= width ? text : text + std::string(width - characters, ' ');
}

std::string number(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// A missing program, or samples that lack the key, add nothing; with no values at all the result
// is nullopt.
std::optional<Summary> summaryOf(const Results& results, const std::string& program, const std::string& key) {
  std::vector<double> values;
  if (auto found = results.find(program); found != results.end())
    for (const Sample& s : found->second)
      if (auto v = s.find(key); v != s.end()) values.push_back(v->second);
  return summarize(values);
}

// For median 120, min 100, max 150, count 2 and expected 3 at 0 decimals, the cell reads "120
// (100–150) [2]".
std::string cell(const std::optional<Summary>& s, int decimals, std::size_t expected) {
  if (!s) return "n/a";
  std::string text = number(s->median, decimals);
  if (s->count > 1) text += " (" + number(s->min, decimals) + "–" + number(s->max, decimals) + ")";
  if (s->count < expected) text += " [" + std::to_string(s->count) + "]";
  return text;
}

// Lower is better in every row; the best reference is the lower median.
std::string ratioCell(const std::vector<Program>& programs, const Results& results, const std::string& key) {
  // With equal medians, the strict comparison keeps the reference listed first.
  std::optional<Summary> viewer, best;
  std::string bestName;
  for (const Program& p : programs) {
    const auto s = summaryOf(results, p.name, key);
    if (!s) continue;
    if (p.role == Role::kViewer) viewer = s;
    if (p.role == Role::kReference && (!best || s->median < best->median)) {
      best = s;
      bestName = p.name;
    }
  }
  // Empty when the viewer or every reference lacks the key, when the best median is zero or below
  // (no division by zero), or when the viewer's median is negative.
  if (!viewer || !best || best->median <= 0 || viewer->median < 0) return "";
  // A viewer median of 300 against a best of 200 gives "1.50" followed by the reference's name.
  return number(viewer->median / best->median, 2) + " (" + bestName + ")";
}

}  // namespace

void printTable(const std::vector<Program>& programs, const Results& results, const BenchOptions& options) {
  constexpr std::size_t kLabelWidth = 50, kCellWidth = 24;
  std::string header = padded("", kLabelWidth);
  for (const Program& p : programs) header += padded(p.name, kCellWidth);
  std::printf("\n%sviewer ÷ best reference\n", header.c_str());
  for (const Row& row : rows(options)) {
    // A program that reached a row less often than another is marked.
    std::vector<std::optional<Summary>> summaries;
    // `expected` becomes the highest run count any program has for this row; cells from fewer runs
    // get the [k] mark.
    std::size_t expected = 0;
    for (const Program& p : programs) {
      summaries.push_back(summaryOf(results, p.name, row.key));
      if (summaries.back()) expected = std::max(expected, summaries.back()->count);
    }
    // A row that no program reached is skipped entirely.
    if (expected == 0) continue;
    std::string line = padded(row.label, kLabelWidth);
    for (const auto& s : summaries) line += padded(cell(s, row.decimals, expected), kCellWidth);
    std::printf("%s%s\n", line.c_str(), ratioCell(programs, results, row.key).c_str());
  }
  std::printf(
      "\nEach cell: median (min–max) over the runs; [k]: only k runs reached it. Memory is of the whole\n"
      "process tree; \"distinct pages\" counts each physical page the tree maps once. Live HLS is played\n"
      "by hls.js; \"network\": the service across the bench's own network, found by name.\n");
}

}  // namespace zentavi::bench
