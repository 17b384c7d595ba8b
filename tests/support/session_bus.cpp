#include "tests/support/session_bus.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "tests/support/wait.h"

namespace zentavi::test {
namespace {

Environment busEnvironment(const std::string& address) {
  // Only PATH, the bus address and the locale are set, so a child sees neither the desktop's bus
  // nor anything else from the test's environment.
  return {{"PATH", "/usr/bin:/bin"}, {"DBUS_SESSION_BUS_ADDRESS", address}, {"LANG", "C.UTF-8"}};
}

}  // namespace

// Nothing on the bus is started by activation: what the test needs there it
// starts itself, so that it stops it by its PID.
SessionBus::SessionBus() : bus_(g_test_dbus_new(G_TEST_DBUS_NONE)) {
  // The address exists only once the bus is up, so this order is required.
  g_test_dbus_up(bus_.get());
  address_ = g_test_dbus_get_bus_address(bus_.get());
}

// The daemon is ended by its PID.
SessionBus::~SessionBus() { g_test_dbus_down(bus_.get()); }

std::string SessionBus::gdbus(const std::vector<std::string>& args) const {
  std::vector<std::string> argv{GDBUS_BIN};
  argv.insert(argv.end(), args.begin(), args.end());
  const auto run = runToEnd(argv, busEnvironment(address_), 20s);
  // A timeout, a nonzero status or genuinely empty output all give an empty string.
  return run && run->status == 0 ? run->output : std::string();
}

std::vector<std::string> SessionBus::namesStartingWith(const std::string& prefix) const {
  const std::string listed = gdbus({"call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                                    "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.ListNames"});
  std::vector<std::string> names;
  // Each hit is a quote followed by the prefix, and the name runs to the next quote, so prefix
  // "org." in "(['org.a', ':1.2'],)" gives "org.a".
  for (std::size_t at = listed.find("'" + prefix); at != std::string::npos;
       at = listed.find("'" + prefix, at + 1))
    names.push_back(listed.substr(at + 1, listed.find('\'', at + 1) - at - 1));
  return names;
}

StandInPortal::StandInPortal(const SessionBus& bus) {
  process_ = std::make_unique<Process>(std::vector<std::string>{PYTHON3_PATH, STAND_IN_PORTAL},
                                       busEnvironment(bus.address()), Output::kStdoutPiped);
  // A script that exits before printing "ready" makes readLine() return nothing and this throw;
  // the member Process then stops it.
  if (process_->readLine() != "ready") throw std::runtime_error("the stand-in portal did not start");
  // The reader takes the same stdout stream after "ready", so every later line becomes an event.
  reader_ = std::make_unique<LineReader>(process_->stdoutLines(), [this](std::string line) {
    const std::lock_guard lock(mutex_);
    events_.push_back(std::move(line));
  });
}

StandInPortal::~StandInPortal() {
  // Stopping the script first ends its stdout, which lets the reader finish within 5 s.
  process_->stop();
  reader_->finish(5s);
}

std::vector<std::string> StandInPortal::events() const {
  const std::lock_guard lock(mutex_);
  return events_;
}

std::vector<std::string> StandInPortal::heldInhibitions() const {
  std::vector<std::pair<std::string, std::string>> held;  // path, sender
  // Replayed in order: "close" drops by path and "vanished" by sender. So "inhibit /a 4 :1.5",
  // "inhibit /b 4 :1.6", "vanished :1.5" leaves "/b".
  for (const std::string& event : events()) {
    std::istringstream words(event);
    std::string kind, first, flags, sender;
    words >> kind >> first;
    // An "inhibit" line without both flags and a sender is ignored.
    if (kind == "inhibit" && words >> flags >> sender) held.emplace_back(first, sender);
    if (kind == "close") std::erase_if(held, [&](const auto& h) { return h.first == first; });
    if (kind == "vanished") std::erase_if(held, [&](const auto& h) { return h.second == first; });
  }
  std::vector<std::string> paths;
  for (const auto& h : held) paths.push_back(h.first);
  return paths;
}

std::size_t StandInPortal::inhibitCount() const {
  const auto all = events();
  // Counts every inhibition ever requested, including closed ones.
  return std::count_if(all.begin(), all.end(),
                       [](const std::string& e) { return e.starts_with("inhibit "); });
}

}  // namespace zentavi::test
