#include "panes/reconnector.h"

#include "panes/load_failure.h"
#include "shell/owned.h"
#include "shell/texts.h"

namespace zentavi {
namespace {

// Fits the narrow list pane; the link tries at once.
std::string unreachablePage(const char* uri) {
  const GCharPtr address(g_markup_escape_text(uri, -1));
  return std::string("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>") +
         std::string(kUnreachableTitle) +
         "</title><style>body{margin:0;padding:24px 12px;background:#fff;color:#333;"
         "font:13px/1.6 sans-serif}h1{font-size:15px;margin:0 0 "
         "12px}a{color:#1565c0}</style></head><body><h1>" +
         std::string(kUnreachableTitle) + "</h1><p>" + std::string(kUnreachableMessage) +
         "</p><p><a href=\"" + address.get() + "\">" + std::string(kRetryNowCaption) +
         "</a></p></body></html>";
}

}  // namespace

Reconnector::Reconnector(WebKitWebView* engine) : engine_(engine), monitor_(g_network_monitor_get_default()) {
  g_object_add_weak_pointer(G_OBJECT(engine_), reinterpret_cast<gpointer*>(&engine_));
  g_signal_connect(engine_, "load-failed", G_CALLBACK(onLoadFailed), this);
  g_signal_connect(engine_, "load-changed", G_CALLBACK(onLoadChanged), this);
  g_signal_connect(monitor_, "network-changed", G_CALLBACK(onNetworkChanged), this);
}

Reconnector::~Reconnector() {
  if (timer_ != 0) g_source_remove(timer_);
  g_signal_handlers_disconnect_by_data(monitor_, this);
  if (engine_ != nullptr) {
    g_signal_handlers_disconnect_by_data(engine_, this);
    g_object_remove_weak_pointer(G_OBJECT(engine_), reinterpret_cast<gpointer*>(&engine_));
  }
}

// TRUE keeps the engine's own error page away.
// A load another navigation replaced fails as cancelled, which is no network
// failure, so our page never covers a newer one.
gboolean Reconnector::onLoadFailed(WebKitWebView*, WebKitLoadEvent, const char* uri, GError* error,
                                   gpointer self) {
  if (!isNetworkFailure(error) || uri == nullptr || *uri == '\0') return FALSE;
  static_cast<Reconnector*>(self)->showUnreachable(uri);
  return TRUE;
}

void Reconnector::showUnreachable(const char* uri) {
  waitingFor_ = uri;
  ownPageLoading_ = true;
  // Under the failed address, so reloading it or a crash recovery asks for the real page.
  webkit_web_view_load_alternate_html(engine_, unreachablePage(uri).c_str(), uri, nullptr);
  tryAgainIn(reconnectDelayMs(attempts_++));
}

// Any page but our own that commits ends the waiting: the server answered,
// or the view went elsewhere.
void Reconnector::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  auto* r = static_cast<Reconnector*>(self);
  if (event != WEBKIT_LOAD_COMMITTED) return;
  if (r->ownPageLoading_) {
    r->ownPageLoading_ = false;
    return;
  }
  r->waitingFor_.clear();
  r->attempts_ = 0;
  if (r->timer_ != 0) g_source_remove(r->timer_);
  r->timer_ = 0;
}

void Reconnector::onNetworkChanged(GNetworkMonitor*, gboolean available, gpointer self) {
  auto* r = static_cast<Reconnector*>(self);
  if (available && !r->waitingFor_.empty()) r->tryAgainIn(kNetworkSettleMs);
}

void Reconnector::tryAgainIn(unsigned delayMs) {
  if (timer_ != 0) g_source_remove(timer_);
  timer_ = g_timeout_add(
      delayMs,
      [](gpointer self) -> gboolean {
        auto* r = static_cast<Reconnector*>(self);
        r->timer_ = 0;
        if (r->engine_ != nullptr && !r->waitingFor_.empty())
          webkit_web_view_load_uri(r->engine_, r->waitingFor_.c_str());
        return G_SOURCE_REMOVE;
      },
      this);
}

}  // namespace zentavi
