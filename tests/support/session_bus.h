// A D-Bus session bus of the test's own (GLib's GTestDBus), and what the
// desktop would have on it.
#pragma once

#include <gio/gio.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/owned.h"
#include "tests/support/line_reader.h"
#include "tests/support/process.h"

namespace zentavi::test {

class SessionBus {
 public:
  SessionBus();
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;
  ~SessionBus();

  const std::string& address() const { return address_; }
  // Runs `gdbus ARGS…` against this bus; its standard output, empty on failure.
  std::string gdbus(const std::vector<std::string>& args) const;
  // The names on the bus starting with `prefix`.
  std::vector<std::string> namesStartingWith(const std::string& prefix) const;

 private:
  GObjectPtr<GTestDBus> bus_;
  std::string address_;
};

// A stand-in org.freedesktop.portal.Desktop on `bus` that records what it is
// asked: one line an event, "inhibit PATH FLAGS SENDER", "close PATH SENDER"
// or "vanished SENDER" when a caller leaves the bus.
class StandInPortal {
 public:
  explicit StandInPortal(const SessionBus& bus);
  ~StandInPortal();

  std::vector<std::string> events() const;
  // Request paths inhibited and neither closed since nor left by their caller.
  std::vector<std::string> heldInhibitions() const;
  std::size_t inhibitCount() const;

 private:
  std::unique_ptr<Process> process_;
  mutable std::mutex mutex_;
  std::vector<std::string> events_;
  std::unique_ptr<LineReader> reader_;
};

}  // namespace zentavi::test
