// A child process of a test, stopped by its own PID when the test ends.
#pragma once

#include <gio/gio.h>
#include <sys/types.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/owned.h"
#include "tests/support/glib_owned.h"
#include "tests/support/line_reader.h"

namespace zentavi::test {

using Environment = std::map<std::string, std::string>;

// Where a child's standard output and error go. Whatever is not piped goes
// to the test's stderr, so that it shows in the test's log.
enum class Output {
  kToTestsStderr,
  kStdoutPiped,  // stdout for readLine() and outputToTheEnd()
  kStderrKept,   // stderr copied to the test's line by line, and kept: stderrLines()
};

class Process {
 public:
  // Starts `argv` (its first word a path) with exactly `env`, in a process
  // group of its own, with nothing on its stdin.
  Process(const std::vector<std::string>& argv, const Environment& env,
          Output output = Output::kToTestsStderr);
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process();  // stop()

  pid_t pid() const { return pid_; }

  // The next line of its stdout, without the newline; nothing at the end.
  std::optional<std::string> readLine();
  // Its stdout as lines, for a reader of its own; readLine() reads the same.
  GDataInputStream* stdoutLines();
  // All it writes to stdout until it exits; nothing when it has not exited
  // within `timeout`. Not after readLine().
  std::optional<std::string> outputToTheEnd(std::chrono::milliseconds timeout);
  // What it wrote to stderr so far, line by line; all of it once stopped.
  std::vector<std::string> stderrLines() const;

  // The exit status once it has exited (128 + signal when killed).
  std::optional<int> exitStatus();
  std::optional<int> waitForExit(std::chrono::milliseconds timeout);
  bool running() { return !exitStatus(); }
  // SIGTERM to it, SIGKILL to its group if it lingers, then SIGKILL to
  // whatever else its group still holds.
  void stop();

 private:
  void exited(GAsyncResult* result);
  // Runs the process's own main context until `done` holds or `timeout` passes.
  void iterateUntil(const bool& done, std::chrono::milliseconds timeout);

  GObjectPtr<GSubprocess> process_;
  GMainContextPtr context_;  // where its exit is reported
  pid_t pid_ = -1;
  bool reported_ = false;
  std::optional<int> status_;
  GObjectPtr<GDataInputStream> stdoutLines_;
  GObjectPtr<GDataInputStream> stderrStream_;
  mutable std::mutex stderrMutex_;
  std::vector<std::string> stderrLines_;
  std::unique_ptr<LineReader> stderrReader_;
};

// `argv` run to its end with `env`: its exit status and what it wrote to
// stdout, or nothing when it did not end within `timeout` (it is stopped).
struct Finished {
  int status = -1;
  std::string output;
};
std::optional<Finished> runToEnd(const std::vector<std::string>& argv, const Environment& env,
                                 std::chrono::milliseconds timeout = std::chrono::seconds(30));

// The test's own environment, for building a child's.
Environment currentEnvironment();

}  // namespace zentavi::test
