// The one place that listens to a pane's web view: attach() connects every
// signal, detach() disconnects them all, and each signal lands in one small
// trampoline that hands it to the part that decides.
#include <utility>

#include "panes/addresses.h"
#include "panes/engine.h"
#include "panes/html_view.h"
#include "panes/link_watch.h"
#include "panes/page_refusals.h"
#include "panes/pane_host.h"
#include "panes/popup_window.h"
#include "panes/status_text.h"
#include "panes/unreachable.h"

namespace zentavi {
namespace {

HtmlView& viewOf(gpointer self) { return *static_cast<HtmlView*>(self); }

}  // namespace

void HtmlView::attach(GObjectPtr<WebKitWebView> engine) {
  engine_ = std::move(engine);
  WebKitWebView* e = engine_.get();
  g_signal_connect(e, "decide-policy", G_CALLBACK(onDecidePolicy), this);
  g_signal_connect(e, "create", G_CALLBACK(onCreate), this);
  g_signal_connect(e, "mouse-target-changed", G_CALLBACK(onMouseTargetChanged), this);
  g_signal_connect(e, "load-changed", G_CALLBACK(onLoadChanged), this);
  g_signal_connect(e, "load-failed", G_CALLBACK(onLoadFailed), this);
  g_signal_connect(e, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), this);
  g_signal_connect(e, "notify::is-web-process-responsive", G_CALLBACK(onResponsiveChanged), this);
  g_signal_connect(e, "script-dialog", G_CALLBACK(onScriptDialog), this);
  g_signal_connect(e, "enter-fullscreen", G_CALLBACK(onEnterFullscreen), this);
  g_signal_connect(e, "leave-fullscreen", G_CALLBACK(onLeaveFullscreen), this);
  g_signal_connect(e, "print", G_CALLBACK(onPrint), this);
  g_signal_connect(e, "run-file-chooser", G_CALLBACK(onRunFileChooser), this);
  g_signal_connect(e, "permission-request", G_CALLBACK(onPermissionRequest), this);
  g_signal_connect(e, "focus-in-event", G_CALLBACK(onFocusChanged), this);
  g_signal_connect(e, "focus-out-event", G_CALLBACK(onFocusChanged), this);
  g_signal_connect(e, "button-press-event", G_CALLBACK(onButtonPress), this);
  g_signal_connect(e, "load-failed-with-tls-errors", G_CALLBACK(onLoadFailedWithTlsErrors), this);
  // Nothing dropped on a pane, from the other pane, another program or the
  // file manager, may replace its page; the engine would load what it is
  // given. Pages lose their own drop zones with it.
  gtk_drag_dest_unset(GTK_WIDGET(e));
  if (settings_.keyboardLinks) {
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(e);
    const std::string linkSignal = std::string("script-message-received::") + kLinkWatchHandler;
    g_signal_connect(content, linkSignal.c_str(), G_CALLBACK(onLinkMessage), this);
    startLinkWatch(content);
  }
  if (drawing_) zentavi::setDrawing(e, *drawing_);
  if (host_ != nullptr) {
    paneHostSetEngine(host_, GTK_WIDGET(e));
    gtk_widget_show(GTK_WIDGET(e));
  }
}

GObjectPtr<WebKitWebView> HtmlView::detach() {
  if (engine_ == nullptr) return nullptr;
  WebKitWebView* e = engine_.get();
  if (settings_.keyboardLinks) {
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(e);
    stopLinkWatch(content);
    g_signal_handlers_disconnect_by_data(content, this);
  }
  g_signal_handlers_disconnect_by_data(e, this);
  if (GtkWidget* parent = gtk_widget_get_parent(GTK_WIDGET(e)))
    gtk_container_remove(GTK_CONTAINER(parent), GTK_WIDGET(e));
  return std::move(engine_);
}

// Requests of the page itself: responses it cannot show, navigations by the
// thousand, and in an offline view anything that would use the network.
gboolean HtmlView::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                  WebKitPolicyDecisionType type, gpointer self) {
  HtmlView& view = viewOf(self);
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    if (!refuseUnshowableResponse(response)) return FALSE;
    if (webkit_response_policy_decision_is_main_frame_main_resource(response)) view.watch_.responseRefused();
    return TRUE;
  }
  auto* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    view.watch_.navigationAsked(webkit_navigation_action_is_user_gesture(action));
    if (view.watch_.refusesNavigation(uri ? uri : "", webkit_navigation_action_is_redirect(action))) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
  }
  if (!view.settings_.offline) return FALSE;
  if (uri == nullptr || !isNetworkUri(uri)) return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// Returning no view cancels the new window.
GtkWidget* HtmlView::onCreate(WebKitWebView* engine, WebKitNavigationAction*, gpointer self) {
  HtmlView& view = viewOf(self);
  const Outcome outcome = view.raiseNewWindow_ ? view.raiseNewWindow_() : Outcome{};
  if (outcome.cancelsNewWindow()) return nullptr;
  return openPopupWindow(engine);
}

// WebKitGTK reports the link under the pointer here; any report without a
// link is the pointer leaving links.
void HtmlView::onMouseTargetChanged(WebKitWebView*, WebKitHitTestResult* hit, guint, gpointer self) {
  const char* link =
      webkit_hit_test_result_context_is_link(hit) ? webkit_hit_test_result_get_link_uri(hit) : nullptr;
  HtmlView& view = viewOf(self);
  const std::string before = view.status_.text();
  view.status_.pointerReported(link ? link : "");
  view.statusMayHaveChanged(before);
}

// The focus and the activations, which the engine does not report. A
// message travels on the same channel as the new-window request that a
// click on a link leads to, and ahead of it.
void HtmlView::onLinkMessage(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer self) {
  JSCValue* value = webkit_javascript_result_get_js_value(message);
  if (!jsc_value_is_string(value)) return;
  const GCharPtr text(jsc_value_to_string(value));
  auto report = parseLinkReport(text.get());
  if (!report) return;
  HtmlView& view = viewOf(self);
  const std::string before = view.status_.text();
  view.status_.linkReported(*report);
  view.statusMayHaveChanged(before);
}

void HtmlView::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  viewOf(self).loadChanged(event);
}

// TRUE keeps the engine's own error page away.
gboolean HtmlView::onLoadFailed(WebKitWebView*, WebKitLoadEvent, const char* uri, GError* error,
                                gpointer self) {
  HtmlView& view = viewOf(self);
  view.loadFailed_ = true;
  const bool byNetwork = isNetworkFailure(error);
  view.watch_.loadFailed(byNetwork);
  if (!view.reconnect_) return FALSE;
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
    return view.reconnect_->cancelledBelow(uri ? uri : "");
  return view.reconnect_->loadFailed(uri ? uri : "", byNetwork);
}

void HtmlView::onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                      gpointer self) {
  viewOf(self).processGone(reason);
}

void HtmlView::onResponsiveChanged(WebKitWebView* engine, GParamSpec*, gpointer self) {
  HtmlView& view = viewOf(self);
  const bool responsive = webkit_web_view_get_is_web_process_responsive(engine);
  if (view.fullscreen_ && !responsive) view.setFullscreen(false);
  view.watch_.responsivenessChanged(responsive);
}

// A leave-page question is answered "leave" and never shown: it would hold
// up the user's pick, and every later navigation. A silent view shows no
// dialogs at all.
gboolean HtmlView::onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self) {
  HtmlView& view = viewOf(self);
  const bool leaving =
      webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM;
  if (!view.settings_.silent && !leaving) {
    // The engine draws it in the pane; it is kept only to be closed by a new address.
    view.openDialog_.reset(webkit_script_dialog_ref(dialog));
    return FALSE;
  }
  if (leaving) webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
  return TRUE;
}

// TRUE: the host fullscreens the window its own way, with the page's element
// over all of it (by default the toplevel would go fullscreen unchanged).
gboolean HtmlView::onEnterFullscreen(WebKitWebView*, gpointer self) {
  viewOf(self).setFullscreen(true);
  return TRUE;
}

gboolean HtmlView::onLeaveFullscreen(WebKitWebView*, gpointer self) {
  viewOf(self).setFullscreen(false);
  return TRUE;
}

// TRUE: handled, so the engine opens no Print window.
gboolean HtmlView::onPrint(WebKitWebView*, WebKitPrintOperation*, gpointer) { return TRUE; }

gboolean HtmlView::onRunFileChooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer) {
  refuseFileChooser(request);
  return TRUE;
}

gboolean HtmlView::onPermissionRequest(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
  refusePermission(request);
  return TRUE;
}

gboolean HtmlView::onFocusChanged(GtkWidget*, GdkEventFocus* event, gpointer self) {
  if (GtkWidget* host = viewOf(self).host_) paneHostFocusChanged(host, event->in != 0);
  return FALSE;
}

// The mouse's back (8) and forward (9) buttons, as in every browser pane.
gboolean HtmlView::onButtonPress(GtkWidget*, GdkEventButton* event, gpointer self) {
  HtmlView& view = viewOf(self);
  if (!view.settings_.history || event->type != GDK_BUTTON_PRESS ||
      (event->button != 8 && event->button != 9))
    return FALSE;
  view.moveInHistory(event->button == 8);
  return TRUE;
}

// A certificate that cannot be trusted keeps the page away as surely as a
// dead network: the list gets its own page and its retries.
gboolean HtmlView::onLoadFailedWithTlsErrors(WebKitWebView*, const char* uri, GTlsCertificate*,
                                             GTlsCertificateFlags, gpointer self) {
  HtmlView& view = viewOf(self);
  view.watch_.loadFailed(true);
  return view.reconnect_ && view.reconnect_->loadFailed(uri ? uri : "", true);
}

void HtmlView::onNetworkChanged(GNetworkMonitor*, gboolean available, gpointer self) {
  if (auto& reconnect = viewOf(self).reconnect_) reconnect->networkChanged(available != FALSE);
}

}  // namespace zentavi
