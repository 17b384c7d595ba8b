/*
 * Tracks the last address sent and the last page committed, and when a process ends either loads
 * the stuck pick at once or schedules a backed-off restore.
 */
#include "panes/reloader.h"

namespace zentavi {

void Reloader::willNavigate(std::string_view address) {
  lastSent_ = address;
  reload_.cancel();
}

void Reloader::committed(std::string_view uri) { lastCommitted_ = uri; }

void Reloader::processGone(Ending how) {
  if (how == Ending::BeforePick) return;
  if (how == Ending::StuckPick) {
    reload_.cancel();
    if (!lastSent_.empty()) page_.load(lastSent_);
    return;
  }
  // A reload already pending is not pushed later by another death.
  if (reload_.pending() || pageToRestore().empty()) return;
  const std::int64_t now = clock_.nowMs();
  while (!deathsMs_.empty() && now - deathsMs_.front() >= kMemoryMs) deathsMs_.pop_front();
  deathsMs_.push_back(now);
  const unsigned delay = kBackoff.delayMs(static_cast<int>(deathsMs_.size()) - 1);
  reload_.start(delay, [this] { page_.load(pageToRestore()); });
}

}  // namespace zentavi
