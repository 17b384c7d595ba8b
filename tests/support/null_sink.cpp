/*
 * Starts a throwaway sound server with one null sink, for tests that need to see what a program
 * plays. Each server runs with HOME and the XDG folders set inside a fresh temporary folder, so it
 * reads none of the desktop's settings. PulseAudio is given its sink and socket on the command
 * line. PipeWire needs a session bus, its session manager and its PulseAudio front end, and its
 * sink is loaded afterwards through pactl. `address_` is set only once a start has fully
 * succeeded, so the query methods treat an empty address as no server. The destructor stops the
 * servers newest first, then deletes the folder.
 */
#include "tests/support/null_sink.h"

#include <glib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "tests/support/wait.h"

namespace zentavi::test {
namespace {

// One name serves three uses: the sink is loaded under it, the default-sink check compares against
// it, and parec records from its monitor source, "nowhere.monitor".
constexpr const char* kSink = "nowhere";

// Counts matches that may overlap, since each search resumes one past the last hit; an empty
// `what` matches at every position, giving text.size() + 1.
int countOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

using Servers = std::vector<std::unique_ptr<Process>>;

// Starts a server and waits until it has made `socket`; false when it ended first.
bool startUntilItListens(Servers& servers, const std::vector<std::string>& argv, const Environment& env,
                         const std::string& socket) {
  // The process goes into `servers` before the wait, so it is stopped with the others even when it
  // fails to listen.
  Process& server = *servers.emplace_back(std::make_unique<Process>(argv, env));
  // The final running() check makes a server that created its socket and then exited count as a
  // failure.
  return waitUntil([&] { return std::filesystem::exists(socket) || !server.running(); }, 20s) &&
         server.running();
}

// Without the desktop's configuration or a cookie: it loads exactly the
// sink and the socket, and takes anybody on it.
void startPulseAudio(const std::string& folder, const Environment& env, Servers& servers,
                     std::string& address) {
  // The socket lives in the temporary folder, so it cannot collide with a desktop's server.
  const std::string socket = folder + "/native";
  // `address` is left empty on failure, and that empty value is what callers test.
  if (startUntilItListens(servers,
                          {PULSEAUDIO_PATH, "-n", "--daemonize=no", "--exit-idle-time=-1",
                           "--use-pid-file=no", "--log-target=stderr", "--log-level=error",
                           std::string("--load=module-null-sink sink_name=") + kSink,
                           "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket},
                          env, socket))
    address = "unix:" + socket;
}

// A configured tool path that contains "NOTFOUND" counts as not installed, and PipeWire is then
// skipped.
bool installed(const char* path) { return std::string_view(path).find("NOTFOUND") == std::string_view::npos; }

// PipeWire links nothing itself: its session manager does, and that wants a
// session bus. The null sink is made through the PulseAudio protocol, as a
// user's `pactl` would, and becomes the default once the manager has seen it.
void startPipeWire(const std::string& folder, Environment env, Servers& servers, std::string& address) {
  // Any missing tool leaves `address` empty, as a failed start does.
  if (!installed(PIPEWIRE_PATH) || !installed(WIREPLUMBER_PATH) || !installed(PIPEWIRE_PULSE_PATH)) return;
  // The bus daemon writes its address as the first line of stdout, which is why its stdout is
  // piped.
  Process& bus = *servers.emplace_back(std::make_unique<Process>(
      std::vector<std::string>{DBUS_DAEMON_PATH, "--session", "--nofork", "--print-address"}, env,
      Output::kStdoutPiped));
  const std::optional<std::string> busAddress = bus.readLine();
  if (!busAddress) return;
  // `env` is this function's own copy, so the bus address reaches only the PipeWire processes.
  env["DBUS_SESSION_BUS_ADDRESS"] = *busAddress;
  // PipeWire puts its socket under XDG_RUNTIME_DIR, which is folder/run.
  if (!startUntilItListens(servers, {PIPEWIRE_PATH}, env, folder + "/run/pipewire-0")) return;
  // The session manager is not waited on here; the default-sink poll below shows when it has taken
  // effect.
  servers.emplace_back(std::make_unique<Process>(std::vector<std::string>{WIREPLUMBER_PATH}, env));
  const std::string socket = folder + "/run/pulse/native";
  if (!startUntilItListens(servers, {PIPEWIRE_PULSE_PATH}, env, socket)) return;
  const std::string server = "unix:" + socket;
  // pactl reaches the server through -s alone; LANG=C keeps its output untranslated.
  const Environment plain{{"LANG", "C"}};
  const auto made = runToEnd(
      {PACTL_PATH, "-s", server, "load-module", "module-null-sink", std::string("sink_name=") + kSink}, plain,
      20s);
  if (!made || made->status != 0) return;
  const auto isDefault = [&] {
    const auto info = runToEnd({PACTL_PATH, "-s", server, "get-default-sink"}, plain, 20s);
    // starts_with tolerates the trailing newline in pactl's output.
    return info && info->output.starts_with(kSink);
  };
  // The address is published only once the null sink is the default, so a stream that names no
  // sink still lands in it.
  if (waitUntil(isDefault, 20s)) address = server;
}

}  // namespace

NullSink::NullSink(SoundServer server) {
  // g_dir_make_tmp allocates the path and replaces the X's; on failure both folder_ and address_
  // stay empty.
  gchar* folder = g_dir_make_tmp("zentavi-sound-XXXXXX", nullptr);
  if (folder == nullptr) return;
  folder_ = folder;
  g_free(folder);
  std::filesystem::create_directory(folder_ + "/home");
  std::filesystem::create_directory(folder_ + "/run");
  // The runtime folder is made private to the user before any server uses it.
  chmod((folder_ + "/run").c_str(), 0700);
  // Only these variables reach the servers; nothing is inherited from the test's own environment.
  const Environment env{{"PATH", "/usr/bin:/bin"},
                        {"HOME", folder_ + "/home"},
                        {"XDG_CONFIG_HOME", folder_ + "/home"},
                        {"XDG_RUNTIME_DIR", folder_ + "/run"},
                        {"LANG", "C.UTF-8"}};
  if (server == SoundServer::kPipeWire)
    startPipeWire(folder_, env, servers_, address_);
  else
    startPulseAudio(folder_, env, servers_, address_);
}

NullSink::~NullSink() {
  while (!servers_.empty()) servers_.pop_back();
  std::error_code ignored;
  // The folder is removed only after every server has stopped; a removal error is ignored.
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

int NullSink::playingStreams() const {
  if (address_.empty()) return -1;
  const auto run = runToEnd({PACTL_PATH, "-s", address_, "list", "sink-inputs"}, {{"LANG", "C"}}, 20s);
  // Each stream that is not corked prints one "Corked: no" line, so two playing streams give 2; a
  // failed pactl gives -1.
  return run && run->status == 0 ? countOf(run->output, "Corked: no") : -1;
}

// The sink's monitor, as 16-bit samples, recorded until `timeout` stops it.
int NullSink::loudestSampleOver(int ms) const {
  if (address_.empty()) return -1;
  // `timeout` stops parec after ms / 1000.0 seconds, so 1500 becomes "1.500000"; the outer 30 s
  // limit caps how long a recording can run.
  const auto run =
      runToEnd({TIMEOUT_PATH, std::to_string(ms / 1000.0), PAREC_PATH, "-s", address_, "-d",
                std::string(kSink) + ".monitor", "--raw", "--format=s16le", "--channels=1", "--rate=8000"},
               {{"LANG", "C"}}, 30s);
  constexpr int kStoppedByTimeout = 124;
  // Status 124 means timeout had to stop parec; any other status means parec ended on its own or
  // failed, and gives -1.
  if (!run || run->status != kStoppedByTimeout) return -1;
  int loudest = 0;
  // Samples are little-endian byte pairs; a trailing odd byte is ignored.
  for (std::size_t at = 0; at + 1 < run->output.size(); at += 2) {
    const auto low = static_cast<unsigned char>(run->output[at]);
    const auto high = static_cast<unsigned char>(run->output[at + 1]);
    // Bytes 0x00 then 0x80 make -32768, whose magnitude 32768 is the largest value this can
    // return.
    loudest = std::max(loudest, std::abs(static_cast<int>(static_cast<std::int16_t>(low | high << 8))));
  }
  return loudest;
}

}  // namespace zentavi::test
