#include "panes/pane_keeper.h"

#include <utility>

#include "panes/load_failure.h"

namespace zentavi {

PaneKeeper::PaneKeeper(WebKitWebView* engine, bool reconnects) : engine_(engine) {
  g_object_add_weak_pointer(G_OBJECT(engine_), reinterpret_cast<gpointer*>(&engine_));
  g_signal_connect(engine_, "load-changed", G_CALLBACK(onLoadChanged), this);
  g_signal_connect(engine_, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), this);
  g_signal_connect(engine_, "notify::is-web-process-responsive", G_CALLBACK(onResponsiveChanged), this);
  if (!reconnects) return;
  monitor_ = g_network_monitor_get_default();
  g_signal_connect(engine_, "load-failed", G_CALLBACK(onLoadFailed), this);
  g_signal_connect(monitor_, "network-changed", G_CALLBACK(onNetworkChanged), this);
}

PaneKeeper::~PaneKeeper() {
  if (monitor_ != nullptr) g_signal_handlers_disconnect_by_data(monitor_, this);
  if (engine_ != nullptr) {
    g_signal_handlers_disconnect_by_data(engine_, this);
    g_object_remove_weak_pointer(G_OBJECT(engine_), reinterpret_cast<gpointer*>(&engine_));
  }
}

void PaneKeeper::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  if (event == WEBKIT_LOAD_COMMITTED) static_cast<PaneKeeper*>(self)->pageCommitted();
}

// Any page but our own that commits ends the waiting: the server answered,
// or the view went elsewhere.
void PaneKeeper::pageCommitted() {
  const char* uri = webkit_web_view_get_uri(engine_);
  lastUri_ = uri ? uri : "";
  if (std::exchange(ownPageLoading_, false)) return;
  waitingFor_.clear();
  attempts_ = 0;
  retry_.cancel();
}

// TRUE keeps the engine's own error page away. A load another navigation
// replaced fails as cancelled, which is no network failure, so our page never
// covers a newer one.
gboolean PaneKeeper::onLoadFailed(WebKitWebView*, WebKitLoadEvent, const char* uri, GError* error,
                                  gpointer self) {
  if (!isNetworkFailure(error) || uri == nullptr || *uri == '\0') return FALSE;
  static_cast<PaneKeeper*>(self)->showUnreachable(uri);
  return TRUE;
}

void PaneKeeper::showUnreachable(const char* uri) {
  waitingFor_ = uri;
  ownPageLoading_ = true;
  // Under the failed address, so reloading it or a crash recovery asks for the real page.
  webkit_web_view_load_alternate_html(engine_, unreachablePage(uri).c_str(), uri, nullptr);
  retry_.start(reconnectDelayMs(attempts_++), [this] { load(waitingFor_); });
}

void PaneKeeper::onNetworkChanged(GNetworkMonitor*, gboolean available, gpointer self) {
  auto* keeper = static_cast<PaneKeeper*>(self);
  if (available && !keeper->waitingFor_.empty())
    keeper->retry_.start(kNetworkSettleMs, [keeper] { keeper->load(keeper->waitingFor_); });
}

void PaneKeeper::onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self) {
  static_cast<PaneKeeper*>(self)->processDied();
}

// The view keeps its last frame but no longer answers the pointer: load the
// page again, after a delay that grows when it keeps dying.
void PaneKeeper::processDied() {
  watchdog_.cancel();
  if (reload_.pending() || lastUri_.empty()) return;
  const auto delay = recovery_.onDeath(g_get_monotonic_time() / 1000);
  if (delay) reload_.start(static_cast<unsigned>(*delay), [this] { load(lastUri_); });
}

void PaneKeeper::onResponsiveChanged(WebKitWebView*, GParamSpec*, gpointer self) {
  static_cast<PaneKeeper*>(self)->responsivenessChanged();
}

void PaneKeeper::responsivenessChanged() {
  if (engine_ == nullptr) return;
  if (webkit_web_view_get_is_web_process_responsive(engine_)) {
    watchdog_.cancel();
    return;
  }
  if (watchdog_.pending()) return;
  watchdog_.start(kUnresponsiveLimitMs, [this] {
    if (engine_ != nullptr && !webkit_web_view_get_is_web_process_responsive(engine_))
      webkit_web_view_terminate_web_process(engine_);  // reported as a termination
  });
}

void PaneKeeper::load(const std::string& uri) {
  if (engine_ != nullptr && !uri.empty()) webkit_web_view_load_uri(engine_, uri.c_str());
}

}  // namespace zentavi
