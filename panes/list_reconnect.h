// Keeps the channel list reachable: the list is the only way to pick a
// channel. A list that cannot be reached for a network reason, or that
// arrives cut off, is replaced by a short page of the pane's own and tried
// again soon after the network changes, otherwise on a slow timer. A server
// error (5xx) is tried again the same way while the server's own page stays.
// Other answers are shown as they are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/backoff.h"
#include "base/clock.h"
#include "panes/arrival.h"
#include "panes/page_actions.h"

namespace zentavi {

class ListReconnect {
 public:
  ListReconnect(PageActions& page, Clock& clock) : page_(page), retry_(clock) {}
  ListReconnect(const ListReconnect&) = delete;
  ListReconnect& operator=(const ListReconnect&) = delete;

  // A long outage costs one request a minute.
  static constexpr Backoff kBackoff{5'000, 60'000};
  // The monitor reports a burst of changes while a link comes up.
  static constexpr unsigned kNetworkSettleMs = 1'000;

  // A load of `uri` failed. True when the pane shows its own page instead of
  // the engine's: the network was at fault.
  bool loadFailed(std::string_view uri, bool networkFailure);
  // A load of `uri` was cancelled below the engine, by the network library.
  // True when that was a retry of the pane's, which then failed like any
  // other: its page stays and the retries go on.
  bool cancelledBelow(std::string_view uri);
  // A page committed; `status` is its HTTP status, 0 for one no server sent.
  void committed(std::string_view uri, unsigned status);
  // The main page finished loading, with no failure reported. It is held
  // against the length its server promised; that counts the bytes on the
  // wire, so it says nothing of an encoded (compressed) page. Without a
  // usable length (a chunked answer, whose hang-up the engine does not
  // report), an empty page or HTML never closed, answered 2xx as text/html,
  // is cut off, unless the same
  // address came back the same way the time before: a page that is always
  // so is shown as it is.
  void arrived(const Arrival& arrival);
  void networkChanged(bool available);

 private:
  void showUnreachable(std::string_view uri);
  void tryAgainLater(unsigned delayMs);

  PageActions& page_;
  Timer retry_;
  std::string waitingFor_;  // empty when the pane shows a page of its own choosing
  bool retrying_ = false;   // a retry was sent, and has neither failed nor committed
  int failures_ = 0;        // failed tries since the page was last reached
  std::string lastOpen_;    // the last page taken for cut off without a length: uri and size
};

}  // namespace zentavi
