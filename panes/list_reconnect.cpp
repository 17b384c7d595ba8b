#include "panes/list_reconnect.h"

#include <utility>

#include "panes/unreachable.h"

namespace zentavi {

// A load another navigation replaced fails as cancelled, which is no network
// failure, so the pane's page never covers a newer one.
bool ListReconnect::loadFailed(std::string_view uri, bool networkFailure) {
  retrying_ = false;
  if (!networkFailure || uri.empty()) return false;
  showUnreachable(uri);
  return true;
}

// On a busy machine the engine was seen to report a retry refused for its
// certificate as cancelled, and the pane then showed the engine's error page
// for good. A load the user or a page started is left alone.
bool ListReconnect::cancelledBelow(std::string_view uri) {
  if (!std::exchange(retrying_, false) || uri.empty() || uri != waitingFor_) return false;
  showUnreachable(uri);
  return true;
}

// The pane's own page commits under the address it stands for, and no server
// sent it. Any other page ends the waiting: the server answered, or the view
// went elsewhere.
void ListReconnect::committed(std::string_view uri, unsigned status) {
  retrying_ = false;
  if (status == 0 && uri == waitingFor_) return;
  if (isServerError(status) && !uri.empty()) {
    waitingFor_ = uri;
    tryAgainLater(kBackoff.delayMs(failures_++));
    return;
  }
  waitingFor_.clear();
  failures_ = 0;
  retry_.cancel();
}

// The engine shows a page whose transfer was cut off as far as it came, and
// may report no failure: what arrived is held against what was promised.
void ListReconnect::arrived(const Arrival& a) {
  if (!waitingFor_.empty()) return;
  if (a.promised != 0 && !a.encoded) {
    if (a.received < a.promised) showUnreachable(a.uri);
    return;
  }
  // Only a page the server meant as the list can be told cut off by its
  // text: an error page or one of another kind may well end as it likes.
  if ((a.received != 0 && a.htmlClosed) || !a.html || a.status < 200 || a.status > 299)
    return lastOpen_.clear();
  const std::string open = a.uri + " " + std::to_string(a.received);
  if (a.received != 0 && std::exchange(lastOpen_, open) == open) return;
  showUnreachable(a.uri);
}

void ListReconnect::networkChanged(bool available) {
  if (available && !waitingFor_.empty()) tryAgainLater(kNetworkSettleMs);
}

void ListReconnect::showUnreachable(std::string_view uri) {
  waitingFor_ = uri;
  page_.showUnreachable(waitingFor_);
  tryAgainLater(kBackoff.delayMs(failures_++));
}

void ListReconnect::tryAgainLater(unsigned delayMs) {
  retry_.start(delayMs, [this] {
    retrying_ = true;
    page_.load(waitingFor_);
  });
}

}  // namespace zentavi
