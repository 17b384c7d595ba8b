#include "panes/html_view.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "base/owned.h"
#include "base/widget_style.h"
#include "panes/link_watch.h"
#include "panes/page_refusals.h"
#include "panes/pane_host.h"
#include "panes/popup_window.h"

namespace zentavi {
namespace {

constexpr const char* kHostStyle = ".zentavi-pane { background-color: #ffffff; }";

// Screen readers name each pane and say what it holds: the host is what the
// window's accessible tree shows, with the engine's own tree inside it.
void describeForAssistiveTechnology(GtkWidget* host, const HtmlViewSettings& settings) {
  AtkObject* accessible = gtk_widget_get_accessible(host);
  if (accessible == nullptr || settings.accessibleName.empty()) return;
  const std::string name(settings.accessibleName);
  atk_object_set_name(accessible, name.c_str());
  atk_object_set_role(accessible, settings.role == PaneRole::ChannelList ? ATK_ROLE_LIST
                                  : settings.role == PaneRole::Player    ? ATK_ROLE_VIDEO
                                                                         : ATK_ROLE_PANEL);
}

}  // namespace

double textZoomFactor(int textSize) {
  return kTextSizeFactors[std::clamp(textSize, 0, static_cast<int>(std::size(kTextSizeFactors)) - 1)];
}

bool isNetworkUri(const char* uri) {
  const char* scheme = uri ? g_uri_peek_scheme(uri) : nullptr;
  if (scheme == nullptr) return false;
  static constexpr std::array kNetworkSchemes{"http", "https", "ws", "wss", "ftp"};
  return std::any_of(kNetworkSchemes.begin(), kNetworkSchemes.end(),
                     [scheme](const char* s) { return std::strcmp(s, scheme) == 0; });
}

std::unique_ptr<HtmlView> HtmlView::create(const HtmlViewSettings& settings, WebKitWebContext* context) {
  // The user picked the channel in the list: its player must not wait for a
  // second click in the pane before it may play with sound.
  GObjectPtr<WebKitWebsitePolicies> policies(webkit_website_policies_new_with_policies(
      "autoplay", settings.autoplay ? WEBKIT_AUTOPLAY_ALLOW : WEBKIT_AUTOPLAY_ALLOW_WITHOUT_SOUND, nullptr));
  // Only where a focused link matters: the script runs in every frame of
  // every page the pane shows.
  GObjectPtr<WebKitUserContentManager> linkWatch(settings.keyboardLinks ? createLinkWatch().release()
                                                                        : webkit_user_content_manager_new());
  GtkWidget* engine =
      GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "website-policies",
                              policies.get(), "user-content-manager", linkWatch.get(), nullptr));
  if (engine == nullptr) return nullptr;
  GtkWidget* host = paneHostNew();
  styleWidget(host, kHostStyle, "zentavi-pane");
  describeForAssistiveTechnology(host, settings);
  paneHostSetEngine(host, engine);
  gtk_widget_show(engine);
  std::unique_ptr<HtmlView> view(new HtmlView(host, WEBKIT_WEB_VIEW(engine), std::move(linkWatch), settings));
  if (!settings.address.empty()) view->navigate(settings.address);
  return view;
}

HtmlView::HtmlView(GtkWidget* host, WebKitWebView* engine, GObjectPtr<WebKitUserContentManager> linkWatch,
                   const HtmlViewSettings& settings)
    : host_(host), engine_(engine), linkWatch_(std::move(linkWatch)), settings_(settings) {
  g_object_add_weak_pointer(G_OBJECT(engine_), reinterpret_cast<gpointer*>(&engine_));
  g_object_add_weak_pointer(G_OBJECT(host_), reinterpret_cast<gpointer*>(&host_));
  refusePageRequests(engine_);
  g_signal_connect(engine_, "decide-policy", G_CALLBACK(onDecidePolicy), this);
  g_signal_connect(engine_, "script-dialog", G_CALLBACK(onScriptDialog), this);
  WebKitSettings* engineSettings = webkit_web_view_get_settings(engine_);
  webkit_settings_set_zoom_text_only(engineSettings, TRUE);
  // The processor draws until the desktop's GL is known (setDrawing): the
  // first page need not wait for the answer.
  engineDrawing_ = webkit_settings_get_hardware_acceleration_policy(engineSettings);
  webkit_settings_set_hardware_acceleration_policy(engineSettings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  // A view that may not go fullscreen refuses the page's request outright.
  webkit_settings_set_enable_fullscreen(engineSettings, settings.fullscreen);
  // Arrow keys move the focus among the page's links instead of scrolling it.
  webkit_settings_set_enable_spatial_navigation(engineSettings, settings.keyboardLinks);
  g_signal_connect(engine_, "enter-fullscreen", G_CALLBACK(onEnterFullscreen), this);
  g_signal_connect(engine_, "leave-fullscreen", G_CALLBACK(onLeaveFullscreen), this);
  g_signal_connect(engine_, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), this);
  g_signal_connect(engine_, "notify::is-web-process-responsive", G_CALLBACK(onResponsiveChanged), this);
  webkit_web_view_set_zoom_level(engine_, textZoomFactor(settings.textSize));
  g_signal_connect(engine_, "mouse-target-changed", G_CALLBACK(onMouseTargetChanged), this);
  if (settings.keyboardLinks) {
    const std::string linkSignal = std::string("script-message-received::") + kLinkWatchHandler;
    g_signal_connect(linkWatch_.get(), linkSignal.c_str(), G_CALLBACK(onLinkMessage), this);
    startLinkWatch(linkWatch_.get());
  }
  g_signal_connect(engine_, "load-changed", G_CALLBACK(onLoadChanged), this);
  g_signal_connect(engine_, "create", G_CALLBACK(onCreate), this);
  keeper_ = std::make_unique<PaneKeeper>(engine_, settings.reconnects);
}

HtmlView::~HtmlView() {
  keeper_.reset();
  if (settings_.keyboardLinks) stopLinkWatch(linkWatch_.get());
  g_signal_handlers_disconnect_by_data(linkWatch_.get(), this);
  if (engine_ != nullptr) {
    g_signal_handlers_disconnect_by_data(engine_, this);
    g_object_remove_weak_pointer(G_OBJECT(engine_), reinterpret_cast<gpointer*>(&engine_));
  }
  if (host_ != nullptr) g_object_remove_weak_pointer(G_OBJECT(host_), reinterpret_cast<gpointer*>(&host_));
}

// An open script dialog would hold the load until it is answered.
void HtmlView::navigate(std::string_view address) {
  if (engine_ == nullptr) return;
  if (openDialog_) webkit_script_dialog_close(openDialog_.get());
  openDialog_.reset();
  keeper_->willNavigate(address);
  const std::string copy(address);
  webkit_web_view_load_uri(engine_, copy.c_str());
}

std::optional<std::string> HtmlView::statusText() const {
  if (status_.text().empty()) return std::nullopt;
  return status_.text();
}

void HtmlView::setDrawing(std::optional<WebKitHardwareAccelerationPolicy> policy) {
  if (engine_ == nullptr) return;
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(engine_),
                                                   policy.value_or(engineDrawing_));
}

void HtmlView::focus() {
  if (engine_ != nullptr) gtk_widget_grab_focus(GTK_WIDGET(engine_));
}

// WebKitGTK reports the link under the pointer here; any report without a
// link is the pointer leaving links.
void HtmlView::onMouseTargetChanged(WebKitWebView*, WebKitHitTestResult* hit, guint, gpointer self) {
  auto* view = static_cast<HtmlView*>(self);
  const char* link =
      webkit_hit_test_result_context_is_link(hit) ? webkit_hit_test_result_get_link_uri(hit) : nullptr;
  view->status_.pointerReported(link ? link : "");
}

// The focus and the activations, which the engine does not report. A
// message travels on the same channel as the new-window request that a
// click on a link leads to, and ahead of it.
void HtmlView::onLinkMessage(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer self) {
  JSCValue* value = webkit_javascript_result_get_js_value(message);
  if (!jsc_value_is_string(value)) return;
  const GCharPtr text(jsc_value_to_string(value));
  if (auto report = parseLinkReport(text.get())) static_cast<HtmlView*>(self)->status_.linkReported(*report);
}

void HtmlView::exitFullscreen() {
  // In a world of its own, so no script of the page can stand in the way.
  if (engine_ != nullptr)
    webkit_web_view_evaluate_javascript(engine_, "document.exitFullscreen()", -1, "zentavi-shell", nullptr,
                                        nullptr, nullptr, nullptr);
  if (fullscreen_) setFullscreen(false);
}

// TRUE: the host fullscreens the window its own way, with the page's element
// over all of it (by default the toplevel would go fullscreen unchanged).
gboolean HtmlView::onEnterFullscreen(WebKitWebView*, gpointer self) {
  static_cast<HtmlView*>(self)->setFullscreen(true);
  return TRUE;
}

gboolean HtmlView::onLeaveFullscreen(WebKitWebView*, gpointer self) {
  static_cast<HtmlView*>(self)->setFullscreen(false);
  return TRUE;
}

void HtmlView::setFullscreen(bool fullscreen) {
  fullscreen_ = fullscreen;
  if (fullscreenChanged_) fullscreenChanged_(fullscreen);
}

// A page whose process died or stopped answering will never leave
// fullscreen by itself: the window must not stay covered by its last frame.
void HtmlView::onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self) {
  auto* view = static_cast<HtmlView*>(self);
  view->openDialog_.reset();
  if (view->fullscreen_) view->setFullscreen(false);
}

void HtmlView::onResponsiveChanged(WebKitWebView* engine, GParamSpec*, gpointer self) {
  auto* view = static_cast<HtmlView*>(self);
  if (view->fullscreen_ && !webkit_web_view_get_is_web_process_responsive(engine)) view->setFullscreen(false);
}

void HtmlView::warmUp() {
  if (engine_ != nullptr && webkit_web_view_get_uri(engine_) == nullptr)
    webkit_web_view_load_uri(engine_, "about:blank");
}

void HtmlView::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  auto* view = static_cast<HtmlView*>(self);
  if (event == WEBKIT_LOAD_COMMITTED) view->status_.pageChanged();
  if (event == WEBKIT_LOAD_FINISHED && view->firstLoaded_) std::exchange(view->firstLoaded_, nullptr)();
}

// Returning no view cancels the new window.
GtkWidget* HtmlView::onCreate(WebKitWebView* engine, WebKitNavigationAction*, gpointer self) {
  auto* view = static_cast<HtmlView*>(self);
  const Outcome outcome = view->raiseNewWindow_ ? view->raiseNewWindow_() : Outcome{};
  if (outcome.cancelsNewWindow()) return nullptr;
  return openPopupWindow(engine);
}

// A silent view shows no dialogs; a leave-page question is answered "leave",
// or it would hold up every later navigation.
gboolean HtmlView::onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self) {
  auto* view = static_cast<HtmlView*>(self);
  if (!view->settings_.silent) {
    // The engine draws it in the pane; it is kept only to be closed by a new address.
    view->openDialog_.reset(webkit_script_dialog_ref(dialog));
    return FALSE;
  }
  if (webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM)
    webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
  return TRUE;
}

gboolean HtmlView::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                  WebKitPolicyDecisionType type, gpointer self) {
  if (!static_cast<HtmlView*>(self)->settings_.offline) return FALSE;
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (!isNetworkUri(uri)) return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

}  // namespace zentavi
