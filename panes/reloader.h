// Brings a pane's page back after its web process went away: the view keeps
// its last frame but no longer answers the pointer. Soon at first, then later
// each time it dies again, up to once a minute, and never not at all: the
// list is the only way to pick a channel, and a player that comes back is
// what the user wants. The page is the last address the pane was sent to, so
// a page that trapped the pane is not brought back over a newer pick.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "base/backoff.h"
#include "base/clock.h"
#include "panes/page_actions.h"
#include "panes/process_watch.h"

namespace zentavi {

class Reloader {
 public:
  Reloader(PageActions& page, Clock& clock) : page_(page), clock_(clock), reload_(clock) {}
  Reloader(const Reloader&) = delete;
  Reloader& operator=(const Reloader&) = delete;

  static constexpr Backoff kBackoff{500, 60'000};
  // Deaths further back than this no longer slow the next recovery.
  static constexpr std::int64_t kMemoryMs = 10 * 60'000;

  void willNavigate(std::string_view address);
  void committed(std::string_view uri);
  void processGone(Ending how);

 private:
  const std::string& pageToRestore() const { return lastSent_.empty() ? lastCommitted_ : lastSent_; }

  PageActions& page_;
  Clock& clock_;
  Timer reload_;
  std::string lastSent_;               // the last address the pane was sent to
  std::string lastCommitted_;          // the last page it showed
  std::deque<std::int64_t> deathsMs_;  // within kMemoryMs
};

}  // namespace zentavi
