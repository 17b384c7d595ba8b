/*
 * Runs a test's child processes through GSubprocess. Each child gets its own process group and is
 * killed if the test dies. Its exit is reported on a main context that belongs to one Process
 * object, so waiting dispatches nothing else the test has pending. The constructor spawns the
 * child and registers the exit wait on that context. exitStatus, waitForExit and outputToTheEnd
 * each drive that context, and stop escalates from SIGTERM to SIGKILL on the whole group. runToEnd
 * puts these together to give one command's status and stdout.
 */
#include "tests/support/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "tests/support/wait.h"

namespace zentavi::test {
namespace {

// Runs in the child between fork and exec.
void ownGroupDyingWithTheTest(gpointer) {
  // The parent makes the same setpgid call after spawning, so the group exists whichever side runs
  // first.
  setpgid(0, 0);  // its own group, so stop() reaches what it starts
  // A test killed by its timeout takes its display and service with it.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
}

// A copy of the test's stderr for a child's stdout; the launcher closes it.
int testsStderr() { return fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3); }

// Returns a new launcher owned by the caller; the stdout descriptor it is given is then closed by
// the launcher.
GSubprocessLauncher* launcherFor(Output output) {
  switch (output) {
    case Output::kToTestsStderr: {
      GSubprocessLauncher* launcher = g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_NONE);
      g_subprocess_launcher_take_stdout_fd(launcher, testsStderr());
      return launcher;
    }
    case Output::kStdoutPiped:
      return g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_STDOUT_PIPE);
    case Output::kStderrKept: {
      GSubprocessLauncher* launcher = g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_STDERR_PIPE);
      g_subprocess_launcher_take_stdout_fd(launcher, testsStderr());
      return launcher;
    }
  }
  // Reached only by a value outside the enum.
  throw std::logic_error("no such output");
}

// Negative timeouts clamp to zero, so a timeout of -5 ms fires on the next iteration.
guint milliseconds(std::chrono::milliseconds timeout) {
  return static_cast<guint>(std::max<std::chrono::milliseconds::rep>(timeout.count(), 0));
}

}  // namespace

Environment currentEnvironment() {
  Environment env;
  const GStrvPtr entries(g_get_environ());
  for (gchar** e = entries.get(); *e != nullptr; ++e) {
    const std::string entry(*e);
    // The split is at the first '=', so a value may itself contain '='; an entry without '=' is
    // skipped.
    if (auto eq = entry.find('='); eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  return env;
}

Process::Process(const std::vector<std::string>& argv, const Environment& env, Output output)
    : context_(g_main_context_new()) {
  const GObjectPtr<GSubprocessLauncher> launcher(launcherFor(output));
  // `entries` owns the strings that the pointer arrays below point into, so it must outlive their
  // use by the launcher.
  std::vector<std::string> entries;
  for (const auto& [name, value] : env) entries.push_back(name + "=" + value);
  std::vector<const gchar*> words, environment;
  for (const auto& a : argv) words.push_back(a.c_str());
  for (const auto& e : entries) environment.push_back(e.c_str());
  // Both arrays must be NULL-terminated for GLib.
  words.push_back(nullptr);
  environment.push_back(nullptr);
  g_subprocess_launcher_set_environ(launcher.get(), const_cast<gchar**>(environment.data()));
  g_subprocess_launcher_set_child_setup(launcher.get(), ownGroupDyingWithTheTest, nullptr, nullptr);
  GError* error = nullptr;
  // When spawning fails, process_ stays null and `error` is set, which the next lines turn into an
  // exception.
  process_.reset(g_subprocess_launcher_spawnv(launcher.get(), words.data(), &error));
  const GErrorPtr failed(error);
  if (!process_) throw std::runtime_error("cannot start " + argv.front() + ": " + failed->message);
  // No identifier: it has already exited, and there is nothing to signal.
  if (const gchar* id = g_subprocess_get_identifier(process_.get())) {
    // A GSubprocess identifier is the child's PID as a decimal string.
    pid_ = std::stoi(id);
    setpgid(pid_, pid_);  // in case the test signals the group before the child has made it
  }
  // Its exit is reported in a context of its own, which only this object runs.
  g_main_context_push_thread_default(context_.get());
  g_subprocess_wait_async(
      process_.get(), nullptr,
      [](GObject*, GAsyncResult* result, gpointer self) { static_cast<Process*>(self)->exited(result); },
      this);
  g_main_context_pop_thread_default(context_.get());
  // Only kStderrKept reads stderr here; the other modes send it straight on.
  if (output != Output::kStderrKept) return;
  stderrStream_.reset(g_data_input_stream_new(g_subprocess_get_stderr_pipe(process_.get())));
  // Each line is echoed to the test's stderr and then appended under the mutex that stderrLines()
  // also takes.
  stderrReader_ = std::make_unique<LineReader>(stderrStream_.get(), [this](std::string line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    const std::lock_guard lock(stderrMutex_);
    stderrLines_.push_back(std::move(line));
  });
}

Process::~Process() { stop(); }

void Process::exited(GAsyncResult* result) {
  // reported_ is set even when the wait fails, so waiting loops end; status_ then stays empty.
  reported_ = true;
  if (!g_subprocess_wait_finish(process_.get(), result, nullptr)) return;
  // A child killed by SIGTERM (15) reports 128 + 15 = 143, like a shell.
  if (g_subprocess_get_if_exited(process_.get()))
    status_ = g_subprocess_get_exit_status(process_.get());
  else if (g_subprocess_get_if_signaled(process_.get()))
    status_ = 128 + g_subprocess_get_term_sig(process_.get());
}

// Each blocking iteration returns after some source on context_ dispatches: either the exit
// callback sets `done` or the timer sets `late`.
void Process::iterateUntil(const bool& done, std::chrono::milliseconds timeout) {
  bool late = false;
  const GSourcePtr timer(g_timeout_source_new(milliseconds(timeout)));
  g_source_set_callback(
      timer.get(),
      [](gpointer flag) {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &late, nullptr);
  g_source_attach(timer.get(), context_.get());
  while (!done && !late) g_main_context_iteration(context_.get(), TRUE);
}

std::optional<int> Process::exitStatus() {
  // Non-blocking: only dispatches what is already pending, so it never waits for the child.
  while (!reported_ && g_main_context_iteration(context_.get(), FALSE)) {
  }
  return status_;
}

std::optional<int> Process::waitForExit(std::chrono::milliseconds timeout) {
  // Blocks only when no exit has been reported yet; after a timeout status_ may still be empty.
  if (!exitStatus()) iterateUntil(reported_, timeout);
  return status_;
}

GDataInputStream* Process::stdoutLines() {
  // The stdout pipe is wrapped once and reused, so readLine() and any other reader share one
  // buffer.
  if (!stdoutLines_) {
    GInputStream* pipe = g_subprocess_get_stdout_pipe(process_.get());
    if (pipe == nullptr) throw std::logic_error("its stdout is not piped");
    stdoutLines_.reset(g_data_input_stream_new(pipe));
  }
  return stdoutLines_.get();
}

std::optional<std::string> Process::readLine() { return test::readLine(stdoutLines()); }

std::optional<std::string> Process::outputToTheEnd(std::chrono::milliseconds timeout) {
  struct Communication {
    GSubprocess* process;
    bool done = false;
    std::optional<std::string> output;
  } talk{process_.get(), false, std::nullopt};
  const GObjectPtr<GCancellable> cancel(g_cancellable_new());
  g_main_context_push_thread_default(context_.get());
  g_subprocess_communicate_async(
      process_.get(), nullptr, cancel.get(),
      [](GObject*, GAsyncResult* result, gpointer data) {
        auto& t = *static_cast<Communication*>(data);
        GBytes* out = nullptr;
        // On failure, including cancellation, output stays empty and only `done` is set.
        if (g_subprocess_communicate_finish(t.process, result, &out, nullptr, nullptr)) {
          const GBytesPtr owned(out);
          gsize size = 0;
          const auto* bytes = static_cast<const char*>(g_bytes_get_data(out, &size));
          // Empty output can come back with a null pointer, which is read as an empty string.
          t.output = std::string(bytes != nullptr ? bytes : "", size);
        }
        t.done = true;
      },
      &talk);
  g_main_context_pop_thread_default(context_.get());
  iterateUntil(talk.done, timeout);
  // Cancelled, it still reports, and `talk` must outlive that.
  g_cancellable_cancel(cancel.get());
  while (!talk.done) g_main_context_iteration(context_.get(), TRUE);
  return talk.output;
}

std::vector<std::string> Process::stderrLines() const {
  // Returns a copy taken under the lock, so the caller gets a stable snapshot.
  const std::lock_guard lock(stderrMutex_);
  return stderrLines_;
}

void Process::stop() {
  // pid_ is positive only when the child had an identifier at spawn, and an already reported exit
  // skips all signalling.
  if (pid_ > 0 && !exitStatus()) {
    // The process first: a program that sees its helpers die before it
    // would take that for a crash.
    kill(pid_, SIGTERM);
    // Each stage waits up to 5 s, so a stubborn child costs at most about 10 s.
    if (!waitForExit(5s)) {
      kill(-pid_, SIGKILL);
      waitForExit(5s);
    }
    // Whatever else the group still holds (a viewer's web processes).
    kill(-pid_, SIGKILL);
  }
  // The stderr reader is finished only after the process is gone.
  if (stderrReader_) stderrReader_->finish(5s);
}

std::optional<Finished> runToEnd(const std::vector<std::string>& argv, const Environment& env,
                                 std::chrono::milliseconds timeout) {
  // If the child outlives `timeout`, the Process destructor stops it when this function returns.
  Process process(argv, env, Output::kStdoutPiped);
  auto output = process.outputToTheEnd(timeout);
  if (!output) return std::nullopt;
  // It has exited: its status is on its way.
  const auto status = process.waitForExit(timeout);
  if (!status) return std::nullopt;
  // A status is returned only together with the complete stdout.
  return Finished{*status, std::move(*output)};
}

}  // namespace zentavi::test
