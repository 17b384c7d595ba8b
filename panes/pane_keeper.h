// Keeps a pane's page on screen: the one place that decides when a page is
// loaded again, and that ends a web process that holds the pane.
// - After its web process died, the pane's page comes back with a growing
//   delay; it is the last address the pane was sent to, so a page that
//   trapped the pane is not brought back over a newer pick.
// - The page is asked a trivial question every few seconds, since the
//   engine notices a frozen process only when the user touches the pane; one
//   that leaves it unanswered, or that the engine finds unresponsive, is
//   ended, which counts as a death.
// - A new address sent to a pane whose page does not answer at once ends its
//   process, so a pick always wins over a stuck page.
// - A pane that reconnects shows a short page of its own when its page cannot
//   be reached for a network reason or arrives cut off, and tries again soon after the network
//   changes, otherwise on a slow timer. A server error (5xx) is tried again
//   the same way while the server's own page stays. Other answers are left.
#pragma once

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "base/owned.h"
#include "base/timeout.h"
#include "panes/recovery_policy.h"

namespace zentavi {

class PaneKeeper {
 public:
  // Watches `engine` (weakly) and, when it reconnects, the desktop's network
  // monitor.
  PaneKeeper(WebKitWebView* engine, bool reconnects);
  PaneKeeper(const PaneKeeper&) = delete;
  PaneKeeper& operator=(const PaneKeeper&) = delete;
  ~PaneKeeper();

  // Told just before the pane is sent to `address`.
  void willNavigate(std::string_view address);

  // How long a web process may stay unresponsive (after the engine noticed,
  // itself a few seconds) before it is ended and its page loaded again.
  static constexpr unsigned kUnresponsiveLimitMs = 3'000;
  // How often the page is asked whether it still answers, and how long a
  // question may stay unanswered before its process counts as stuck: a
  // frozen pane is back within 10 s, while a heavy page that blocks for a
  // second or two on a small machine is left alone.
  static constexpr unsigned kPingIntervalMs = 2'000;
  static constexpr std::int64_t kUnansweredLimitMs = 6'000;
  // How long a page may take to answer, from when a new address is sent to
  // it until the new page has loaded.
  static constexpr unsigned kNavigationAnswerMs = 1'000;
  // How long after the network changed before the page is tried: the
  // monitor reports a burst of changes while a link comes up.
  static constexpr unsigned kNetworkSettleMs = 1'000;

 private:
  static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, const char* uri, GError* error,
                               gpointer self);
  static void onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self);
  static void onResponsiveChanged(WebKitWebView*, GParamSpec*, gpointer self);
  static void onNetworkChanged(GNetworkMonitor*, gboolean available, gpointer self);
  static void onAnswer(GObject* engine, GAsyncResult* result, gpointer question);

  static void onPageData(GObject* resource, GAsyncResult* result, gpointer self);

  void guardNavigation();
  void pageCommitted();
  void checkWhole();
  void processDied();
  void responsivenessChanged();
  void showUnreachable(const char* uri);
  void tryAgainLater(unsigned delayMs);
  void askEveryFewSeconds();
  void ask();
  void answered(unsigned question);
  void endProcess(bool reloadLater);
  const std::string& pageToRestore() const;
  void load(const std::string& uri);

  WebKitWebView* engine_;               // weak, cleared when it dies
  GNetworkMonitor* monitor_ = nullptr;  // the process's default, not ours to release
  GObjectPtr<GCancellable> questions_;  // cancelled when the keeper goes
  const bool reconnects_;

  // After a crash or a hang.
  RecoveryPolicy recovery_;
  std::string lastSent_;        // the last address the pane was sent to
  std::string lastCommitted_;   // the last page it showed
  bool processGone_ = false;    // died, and nothing loaded since
  bool deathExpected_ = false;  // ended by us for a new address, which loads at once
  Timeout reload_;
  Timeout watchdog_;
  Timeout nextQuestion_;
  Timeout navigationGuard_;
  unsigned questionsAsked_ = 0;
  unsigned unanswered_ = 0;             // questions asked since the last answer
  std::int64_t unansweredSinceMs_ = 0;  // when the first of them was asked
  unsigned guardQuestion_ = 0;          // an answer to this one or a later one counts
  bool guardAnswered_ = false;

  // After an unreachable page or a server error (reconnecting panes only).
  std::string waitingFor_;       // empty when the pane shows a page of its own choosing
  int attempts_ = 0;             // failed tries since the page was last reached
  bool ownPageLoading_ = false;  // the next commit is our own page
  Timeout retry_;
};

}  // namespace zentavi
