/*
 * Builds a private sway session for tests. It writes a sway configuration into the runtime folder,
 * starts sway there as the test user, and then waits in turn for the IPC socket, for the
 * HEADLESS-1 output and, if asked, for the Xwayland display name. Last it starts the seat's
 * pointer and keyboard helpers. After that, every query and input goes through short-lived
 * swaymsg, wtype and grim runs, which get clientEnvironment() and are wrapped by asTestUser().
 * Tree JSON and PPM output are parsed here into windows and screenshots.
 */
#include "tests/support/wayland_session.h"

#include <glib.h>
#include <json-glib/json-glib.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "base/owned.h"
#include "tests/support/wait.h"

namespace zentavi::test {
namespace {

// Throws when the account is missing, so any caller fails early with the set-up hint rather than
// at a later chown or setpriv.
const passwd* testUser() {
  const passwd* user = getpwnam(kTestUser);
  if (user == nullptr)
    throw std::runtime_error(std::string("no user ") + kTestUser + ": run scripts/setup-debian.sh as root");
  return user;
}

// Runs `argv` to its end and returns what it wrote, or nullopt when it failed.
std::optional<std::string> outputOf(const std::vector<std::string>& argv, const Environment& env) {
  // Returns nullopt when the run could not finish within 20 seconds or exited with a status other
  // than zero. The text is returned only on status 0.
  auto run = runToEnd(argv, env, 20s);
  if (!run || run->status != 0) return std::nullopt;
  return std::move(run->output);
}

// The first node of sway's tree, depth first, whose pid is `pid` and that is
// on screen.
JsonObject* findWindow(JsonObject* node, pid_t pid) {
  if (json_object_has_member(node, "pid") && json_object_get_int_member(node, "pid") == pid &&
      json_object_get_boolean_member_with_default(node, "visible", FALSE))
    return node;
  for (const char* children : {"nodes", "floating_nodes"}) {
    if (!json_object_has_member(node, children)) continue;
    JsonArray* list = json_object_get_array_member(node, children);
    for (guint i = 0; i < json_array_get_length(list); ++i)
      if (JsonObject* found = findWindow(json_array_get_object_element(list, i), pid)) return found;
  }
  return nullptr;
}

Rect rectOf(JsonObject* node, const char* member) {
  JsonObject* r = json_object_get_object_member(node, member);
  return {static_cast<int>(json_object_get_int_member(r, "x")),
          static_cast<int>(json_object_get_int_member(r, "y")),
          static_cast<int>(json_object_get_int_member(r, "width")),
          static_cast<int>(json_object_get_int_member(r, "height"))};
}

}  // namespace

// When not root, does nothing. lchown changes a symlink itself rather than its target. The walk
// throws on the first entry it cannot give away.
void giveToTestUser(const std::string& folder) {
  if (geteuid() != 0) return;
  const passwd* user = testUser();
  auto give = [&](const std::filesystem::path& p) {
    if (lchown(p.c_str(), user->pw_uid, user->pw_gid) != 0) throw std::runtime_error("chown " + p.string());
  };
  give(folder);
  if (!std::filesystem::is_directory(folder)) return;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) give(entry.path());
}

std::vector<std::string> asTestUser(std::vector<std::string> argv) {
  if (geteuid() != 0) return argv;
  // Called only so that a missing account throws here.
  testUser();
  std::vector<std::string> wrapped{SETPRIV_PATH, std::string("--reuid=") + kTestUser,
                                   std::string("--regid=") + kTestUser, "--init-groups", "--"};
  wrapped.insert(wrapped.end(), argv.begin(), argv.end());
  return wrapped;
}

Colour Screenshot::pixel(int x, int y) const {
  // Outside the image, each channel is -255, which is at least 255 away from any real 0–255
  // channel and so never near() one.
  if (x < 0 || y < 0 || x >= width || y >= height) return {-255, -255, -255};
  // Row-major with 3 bytes per pixel. For example, (2, 1) in a 1280-wide shot starts at (1·1280 +
  // 2)·3 = 3846.
  const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
  return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

WaylandSession::WaylandSession(const std::string& runtimeDir, bool xwayland) : runtimeDir_(runtimeDir) {
  configFile_ = runtimeDir_ + "/sway.conf";
  // No borders or title bars, so a window's content is exactly where sway
  // says the window is; the output's size is the one the X11 tests use.
  const std::string config =
      std::string("output HEADLESS-1 resolution 1280x1024 position 0 0\n") +
      "default_border none\ndefault_floating_border none\n" +
      (xwayland ? "xwayland force\nexec_always echo \"$DISPLAY\" > " + runtimeDir_ + "/x-display\n"
                : "xwayland disable\n");
  if (!g_file_set_contents(configFile_.c_str(), config.c_str(), -1, nullptr))
    throw std::runtime_error("cannot write the sway configuration");
  giveToTestUser(configFile_);
  Environment env{{"PATH", "/usr/local/bin:/usr/bin:/bin"},
                  {"HOME", runtimeDir_},
                  {"XDG_RUNTIME_DIR", runtimeDir_},
                  {"WLR_BACKENDS", "headless"},
                  {"WLR_RENDERER", "pixman"},
                  {"WLR_LIBINPUT_NO_DEVICES", "1"}};
  // sway gets only the environment built above, not the test's own.
  compositor_ = std::make_unique<Process>(asTestUser({SWAY_PATH, "--config", configFile_}), env);
  // Finds the IPC socket that sway creates in the runtime folder, whose name starts with
  // "sway-ipc.".
  const auto socket = [this]() -> std::optional<std::string> {
    for (const auto& entry : std::filesystem::directory_iterator(runtimeDir_))
      if (entry.path().filename().string().starts_with("sway-ipc.")) return entry.path().string();
    return std::nullopt;
  };
  // The wait also ends if sway exits. The second running() check tells that case apart from a
  // socket that appeared.
  if (!waitUntil([&] { return socket().has_value() || !compositor_->running(); }) || !compositor_->running())
    throw std::runtime_error("sway did not start");
  ipcSocket_ = *socket();
  // swaymsg yields "" until sway answers, so this keeps polling until the output named in the
  // configuration is listed.
  if (!waitUntil([this] { return swaymsg({"-t", "get_outputs"}).find("HEADLESS-1") != std::string::npos; }))
    throw std::runtime_error("sway shows no output");
  if (xwayland) {
    const std::string file = runtimeDir_ + "/x-display";
    // The file may be absent or still empty while Xwayland starts. Stripping removes echo's
    // newline, and xDisplay_ copies the text before owned frees it.
    if (!waitUntil([&] {
          gchar* text = nullptr;
          if (!g_file_get_contents(file.c_str(), &text, nullptr, nullptr)) return false;
          const GCharPtr owned(text);
          xDisplay_ = g_strstrip(text);
          return !xDisplay_.empty();
        }))
      throw std::runtime_error("sway started no Xwayland");
  }
  // A headless seat has no devices, so it offers clients no pointer and no
  // keyboard: one of each, held from before any client starts, lets the
  // clients bind them at once instead of racing a device that comes and
  // goes with each command.
  pointer_ =
      std::make_unique<Process>(asTestUser({SEAT_POINTER_PATH}), clientEnvironment(), Output::kStdoutPiped);
  keyboard_ = std::make_unique<Process>(asTestUser({WTYPE_PATH, "-s", "3600000"}), clientEnvironment());
  // Gives the helper's first stdout line to the check; any line other than "ready", or none, stops
  // the session.
  if (pointer_->readLine() != "ready") throw std::runtime_error("no pointer on the seat");
  if (!waitUntil([this] {
        // In the wl_seat capability bits, 3 is pointer (1) plus keyboard (2).
        return swaymsg({"-t", "get_seats"}).find("\"capabilities\": 3") != std::string::npos;
      }))
    throw std::runtime_error("the seat never offered a pointer and a keyboard");
}

WaylandSession::~WaylandSession() {
  keyboard_.reset();
  pointer_.reset();
  compositor_.reset();
}

Environment WaylandSession::clientEnvironment() const {
  Environment env{{"PATH", "/usr/local/bin:/usr/bin:/bin"},
                  {"XDG_RUNTIME_DIR", runtimeDir_},
                  {"WAYLAND_DISPLAY", "wayland-1"},
                  {"SWAYSOCK", ipcSocket_}};
  // DISPLAY is set only when the Xwayland name was read.
  if (!xDisplay_.empty()) env["DISPLAY"] = xDisplay_;
  return env;
}

std::string WaylandSession::swaymsg(const std::vector<std::string>& args) const {
  std::vector<std::string> argv{SWAYMSG_PATH, "--socket", ipcSocket_};
  argv.insert(argv.end(), args.begin(), args.end());
  // A failed run gives "", which callers treat as "no answer yet".
  return outputOf(asTestUser(argv), clientEnvironment()).value_or("");
}

std::optional<SwayWindow> WaylandSession::windowOf(pid_t pid) const {
  const std::string tree = swaymsg({"-t", "get_tree", "--raw"});
  GObjectPtr<JsonParser> parser(json_parser_new());
  if (tree.empty() || !json_parser_load_from_data(parser.get(), tree.c_str(), -1, nullptr))
    return std::nullopt;
  // Searches from the tree's root; a tree that is empty or is not valid JSON already returned
  // nullopt.
  JsonObject* window = findWindow(json_node_get_object(json_parser_get_root(parser.get())), pid);
  if (window == nullptr) return std::nullopt;
  const Rect outer = rectOf(window, "rect"), inner = rectOf(window, "window_rect");
  // window_rect is relative to rect. For example, rect (640, 0) with window_rect (0, 0, 640, 1024)
  // gives content (640, 0, 640, 1024).
  return SwayWindow{{outer.left + inner.left, outer.top + inner.top, inner.width, inner.height},
                    static_cast<bool>(json_object_get_boolean_member(window, "focused"))};
}

void WaylandSession::movePointer(int x, int y) const {
  // Sets the cursor to absolute coordinates on seat0; sway answers before the press in click() is
  // sent.
  swaymsg({"seat", "seat0", "cursor", "set", std::to_string(x), std::to_string(y)});
}

void WaylandSession::click(int x, int y) const {
  movePointer(x, y);
  swaymsg({"seat", "seat0", "cursor", "press", "button1"});
  swaymsg({"seat", "seat0", "cursor", "release", "button1"});
}

void WaylandSession::key(const std::string& key) const {
  // The run's output and success are ignored.
  outputOf(asTestUser({WTYPE_PATH, "-k", key}), clientEnvironment());
}

std::optional<Screenshot> WaylandSession::screenshot() const {
  const auto ppm = outputOf(asTestUser({GRIM_PATH, "-t", "ppm", "-"}), clientEnvironment());
  if (!ppm) return std::nullopt;
  Screenshot shot;
  int maxValue = 0, headerLength = 0;
  // %n stores how many bytes the header has read so far. The sscanf result must be 3, because %n
  // is not counted, and one byte per sample needs a maximum of 255.
  if (std::sscanf(ppm->c_str(), "P6 %d %d %d%n", &shot.width, &shot.height, &maxValue, &headerLength) != 3 ||
      maxValue != 255)
    return std::nullopt;
  // One whitespace byte ends the header.
  const std::size_t start = headerLength + 1, size = static_cast<std::size_t>(shot.width) * shot.height * 3;
  // For example, "P6 1280 1024 255\n" gives headerLength 16, start 17 and size 1280·1024·3 =
  // 3932160, so at least 3932177 bytes are needed.
  if (ppm->size() < start + size) return std::nullopt;
  shot.rgb.assign(ppm->begin() + start, ppm->begin() + start + size);
  return shot;
}

}  // namespace zentavi::test
