// A view whose page cannot be reached for a network reason shows a short page
// of its own instead of the engine's error page, and loads the page again by
// itself: soon after the network monitor reports a change, otherwise on a
// slow timer. A page the server answered, even with an error, is left alone.
#pragma once

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <string>

namespace zentavi {

class Reconnector {
 public:
  // Watches `engine` (weakly) and the desktop's network monitor.
  explicit Reconnector(WebKitWebView* engine);
  Reconnector(const Reconnector&) = delete;
  Reconnector& operator=(const Reconnector&) = delete;
  ~Reconnector();

  // The page that could not be reached and will be tried again; empty when
  // the view shows a page of its own choosing.
  const std::string& waitingFor() const { return waitingFor_; }

  // How long after the network changed before the page is tried: the
  // monitor reports a burst of changes while a link comes up.
  static constexpr unsigned kNetworkSettleMs = 1'000;

 private:
  static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, const char* uri, GError* error,
                               gpointer self);
  static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static void onNetworkChanged(GNetworkMonitor*, gboolean available, gpointer self);
  void showUnreachable(const char* uri);
  void tryAgainIn(unsigned delayMs);

  WebKitWebView* engine_;     // weak, cleared when it dies
  GNetworkMonitor* monitor_;  // the process's default, not ours to release
  std::string waitingFor_;
  int attempts_ = 0;             // failed tries since the page was last reached
  bool ownPageLoading_ = false;  // the next commit is our own page
  guint timer_ = 0;
};

}  // namespace zentavi
