// Makes a pick instant: the channel the user is about to pick (the list's
// status text, once the pointer or the keyboard focus has rested on a web
// link for a moment) is loaded ahead in a view of its own, muted and out of
// sight inside the player's host, where the engine still starts its media.
// When the pick is that address and its page has come (committed), the
// player takes the prepared view instead of loading the page again; any
// other pick, or one whose page has not come yet, loads as before, so what
// plays is always what was picked and no pick waits for a preparation still
// starting its web process.
// A new sandboxed web process takes longer to start than a short rest
// lasts, so while the user is choosing (the status text changed lately) a
// view with its process running is kept for the next rest: a spare on an
// empty page, or the channel prepared last, which the next rest reuses.
// At most one such view exists; it goes once the user has stopped choosing
// or left a prepared channel unpicked for a while, and nothing is prepared
// on a metered network or when memory is short. The view is a pane of its
// own without a host: it obeys every rule the player's page does.
#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "base/owned.h"
#include "panes/html_view.h"
#include "panes/webkit_owned.h"

namespace zentavi {

class ChannelPreparer {
 public:
  // Prepares for `player`, with its settings, in `context`.
  ChannelPreparer(HtmlView& player, WebKitWebContext* context);
  ChannelPreparer(const ChannelPreparer&) = delete;
  ChannelPreparer& operator=(const ChannelPreparer&) = delete;
  ~ChannelPreparer();

  // How long the pointer or the focus rests on a link before its channel
  // is prepared, and how long a prepared channel waits for its pick.
  static constexpr unsigned kDwellMs = 50;
  static constexpr unsigned kUnpickedMs = 20'000;
  // How long after the status text last changed the user counts as
  // choosing, and a running view is kept for them.
  static constexpr unsigned kChoosingMs = 20'000;
  // A new spare starts this long after a pick that loads in the player, so
  // that its process does not compete with the page the user waits for.
  static constexpr unsigned kSpareAfterPickMs = 500;
  // Less memory available than this and nothing is prepared.
  static constexpr std::uint64_t kLeastAvailableBytes = 1ull << 30;

  // The list's status text is now `text`.
  void statusChanged(const std::string& text);
  // The prepared view, when it holds `address`; the preparer lets go of it.
  GObjectPtr<WebKitWebView> take(std::string_view address);

 private:
  void prepare(const std::string& address);
  void makeSpare();
  void unprepare();
  void drop();
  std::unique_ptr<HtmlView> hiddenView();
  bool mayPrepare() const;
  bool pageCame() const;

  HtmlView& player_;
  WebKitWebContext* context_;       // the window's, which outlives this
  const UserScriptPtr hold_;        // media waits for the pick
  std::unique_ptr<HtmlView> view_;  // the spare, or the prepared channel
  std::string address_;             // what view_ was sent to; empty for a spare
  std::string sentBefore_;          // where view_ was sent before, and
  std::string shownBefore_;         // what it showed,
  unsigned commitsBefore_ = 0;      // and how many pages it had committed
  std::string waitingFor_;          // the link resting under the pointer or focus
  std::string picked_;              // the last pick: playing already, nothing to prepare
  Timer dwell_;
  Timer unpicked_;
  Timer choosing_;
  Timer spareAfterPick_;
};

}  // namespace zentavi
