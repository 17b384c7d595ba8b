#include "tests/support/null_sink.h"

#include <glib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "tests/support/wait.h"

namespace zentavi::test {
namespace {

constexpr const char* kSink = "nowhere";

int countOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

// Without the desktop's configuration or a cookie: it loads exactly the
// sink and the socket, and takes anybody on it.
NullSink::NullSink() {
  gchar* folder = g_dir_make_tmp("zentavi-sound-XXXXXX", nullptr);
  if (folder == nullptr) return;
  folder_ = folder;
  g_free(folder);
  std::filesystem::create_directory(folder_ + "/home");
  std::filesystem::create_directory(folder_ + "/run");
  chmod((folder_ + "/run").c_str(), 0700);
  const std::string socket = folder_ + "/native";
  const Environment env{{"PATH", "/usr/bin:/bin"},
                        {"HOME", folder_ + "/home"},
                        {"XDG_CONFIG_HOME", folder_ + "/home"},
                        {"XDG_RUNTIME_DIR", folder_ + "/run"},
                        {"LANG", "C.UTF-8"}};
  server_ = std::make_unique<Process>(
      std::vector<std::string>{PULSEAUDIO_PATH, "-n", "--daemonize=no", "--exit-idle-time=-1",
                               "--use-pid-file=no", "--log-target=stderr", "--log-level=error",
                               std::string("--load=module-null-sink sink_name=") + kSink,
                               "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket},
      env);
  if (waitUntil([&] { return std::filesystem::exists(socket) || !server_->running(); }, 20s) &&
      server_->running())
    address_ = "unix:" + socket;
}

NullSink::~NullSink() {
  server_.reset();
  std::error_code ignored;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

int NullSink::playingStreams() const {
  if (address_.empty()) return -1;
  const auto run = runToEnd({PACTL_PATH, "-s", address_, "list", "sink-inputs"}, {{"LANG", "C"}}, 20s);
  return run && run->status == 0 ? countOf(run->output, "Corked: no") : -1;
}

// The sink's monitor, as 16-bit samples, recorded until `timeout` stops it.
int NullSink::loudestSampleOver(int ms) const {
  if (address_.empty()) return -1;
  const auto run =
      runToEnd({TIMEOUT_PATH, std::to_string(ms / 1000.0), PAREC_PATH, "-s", address_, "-d",
                std::string(kSink) + ".monitor", "--raw", "--format=s16le", "--channels=1", "--rate=8000"},
               {{"LANG", "C"}}, 30s);
  constexpr int kStoppedByTimeout = 124;
  if (!run || run->status != kStoppedByTimeout) return -1;
  int loudest = 0;
  for (std::size_t at = 0; at + 1 < run->output.size(); at += 2) {
    const auto low = static_cast<unsigned char>(run->output[at]);
    const auto high = static_cast<unsigned char>(run->output[at + 1]);
    loudest = std::max(loudest, std::abs(static_cast<int>(static_cast<std::int16_t>(low | high << 8))));
  }
  return loudest;
}

}  // namespace zentavi::test
