// One program under measurement, started afresh on a desktop session of its
// own (tests/support/desktop_session.h). It finds the list's links and
// picks channels as a person would.
#pragma once

#include <sys/types.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "bench/network_profile.h"
#include "bench/programs.h"
#include "tests/support/desktop_session.h"
#include "tests/support/list_links.h"

namespace zentavi::bench {

// A step that did not happen at all within its (generous) deadline.
struct StepFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ProgramSession {
 public:
  // `environment` is added to, or replaces part of, the private desktop
  // environment. The service shows the tests' pages, or with `demo` the
  // demo's channels (live HLS through hls.js, a film, a radio), where
  // `network` puts it.
  ProgramSession(const Program& program, const test::Environment& environment, bool demo = false,
                 const NetworkProfile& network = kLoopback);

  pid_t pid() const { return session_->program().pid(); }
  long long spawnedAt() const { return spawnedAt_; }

  // The monotonic time of the `count`-th request whose URI holds `part`.
  long long requestTime(const std::string& part, std::size_t count = 1) const;
  std::size_t requestCount(const std::string& part) const;
  // The moment a page stamped on the `count`-th report whose URI holds
  // `part`, on the monotonic clock: a report's own trip to a distant service
  // is not part of what it reports.
  long long pageTime(const std::string& part, std::size_t count = 1) const;
  // Every request the service saw from `since` on, in order.
  std::vector<test::Request> requestsSince(long long since) const;

  // Waits for the program's window to be on screen and active, then for the
  // list, and finds the list's links.
  void awaitList();
  // Rests the pointer on channel `n` until the list reports it (the engine
  // names a link only after it saw the pointer there), then clicks; returns
  // the moment of the click.
  long long pickChannel(int n, int restMs = 0);
  // Rests the pointer on channel `n` for `restMs` once the list reports it,
  // and clicks nothing: a user who reads and moves on.
  void restOn(int n, int restMs);
  // Bytes of answers the service has sent so far, to the last second.
  unsigned long long bytesServed() const;
  // For a browser, which opens each channel in a window of its own over the
  // list: closes every window but the list's and gives the list the focus.
  void closeChannelWindows();

 private:
  // The `count`-th request whose URI holds `part`, once the service saw it.
  test::Request request(const std::string& part, std::size_t count) const;
  bool hover(int x, int y, const std::string& link);
  void findLinksByPointer(const Rect& client);

  Program programDescription_;
  std::unique_ptr<test::DesktopSession> session_;
  Window listWindow_ = 0;
  long long spawnedAt_ = 0;
  test::ListLinks links_;
  std::string hovered_;  // the last link the list reported under the pointer
};

}  // namespace zentavi::bench
