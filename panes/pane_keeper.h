// Keeps a pane's page on screen: the one place that decides when a page is
// loaded again. After its web process died, the pane's last page comes back
// with a growing delay; a process that stays unresponsive is ended, which
// counts as a death. A pane that reconnects shows a short page of its own
// when its page cannot be reached for a network reason, and tries again soon
// after the network changes, otherwise on a slow timer. A page the server
// answered, even with an error, is left alone.
#pragma once

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <string>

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

  // How long a web process may stay unresponsive (after the engine noticed,
  // itself a few seconds) before it is ended and its page loaded again.
  static constexpr unsigned kUnresponsiveLimitMs = 3'000;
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

  void pageCommitted();
  void processDied();
  void responsivenessChanged();
  void showUnreachable(const char* uri);
  void load(const std::string& uri);

  WebKitWebView* engine_;               // weak, cleared when it dies
  GNetworkMonitor* monitor_ = nullptr;  // the process's default, not ours to release

  // After a crash or a hang.
  RecoveryPolicy recovery_;
  std::string lastUri_;  // the last page committed
  Timeout reload_;
  Timeout watchdog_;

  // After an unreachable page (reconnecting panes only).
  std::string waitingFor_;       // empty when the pane shows a page of its own choosing
  int attempts_ = 0;             // failed tries since the page was last reached
  bool ownPageLoading_ = false;  // the next commit is our own page
  Timeout retry_;
};

}  // namespace zentavi
