/*
 * Wraps one web engine view as a pane. It is created either hosted in a styled, accessible box or
 * unhosted for loading ahead, and a view prepared elsewhere can be swapped in on navigation. The
 * engine's load and process events feed a watch, a reloader and, for panes that reconnect, a
 * reconnect helper. Commits update a counter and the committed address, and reset the status text.
 * The view's cancellable is cancelled on destruction, before anything else is torn down.
 */
#include "panes/html_view.h"

#include <cstdio>
#include <utility>

#include "base/cpu_load.h"
#include "base/widget_style.h"
#include "panes/engine.h"
#include "panes/page_queries.h"
#include "panes/pane_host.h"
#include "panes/unreachable.h"

namespace zentavi {
namespace {

constexpr const char* kHostStyle = ".zentavi-pane { background-color: #ffffff; }";

// Screen readers name each pane and say what it holds: the host is what the
// window's accessible tree shows, with the engine's own tree inside it.
void describeForAssistiveTechnology(GtkWidget* host, const HtmlViewSettings& settings) {
  AtkObject* accessible = gtk_widget_get_accessible(host);
  // Without an accessible name the host gets no description at all, not even a role.
  if (accessible == nullptr || settings.accessibleName.empty()) return;
  const std::string name(settings.accessibleName);
  atk_object_set_name(accessible, name.c_str());
  // A channel-list pane reads as a list, the player as video, and any other pane as a plain panel.
  atk_object_set_role(accessible, settings.role == PaneRole::ChannelList ? ATK_ROLE_LIST
                                  : settings.role == PaneRole::Player    ? ATK_ROLE_VIDEO
                                                                         : ATK_ROLE_PANEL);
}

// The HTTP status of the main resource's response, or 0 when the view has no main resource or it
// has no response.
unsigned statusOfShownPage(WebKitWebView* engine) {
  WebKitWebResource* main = webkit_web_view_get_main_resource(engine);
  WebKitURIResponse* response = main ? webkit_web_resource_get_response(main) : nullptr;
  return response ? webkit_uri_response_get_status_code(response) : 0;
}

// One line on stderr each time a page's process goes: the desktop's log keeps
// it, and a test learns of a crash it did not cause.
void reportEnding(const HtmlViewSettings& settings, Ending how, WebKitWebProcessTerminationReason reason) {
  // Hung is checked first. Any other ending that is not a crash means the view ended the process
  // for a new address. Among crashes, only the memory-limit reason is told apart.
  const char* what = how == Ending::Hung      ? "was ended: it stopped answering"
                     : how != Ending::Crashed ? "was ended: it held up a new address"
                     : reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "went over its memory limit"
                                                                          : "crashed";
  const std::string pane = settings.accessibleName.empty() ? "a pane" : std::string(settings.accessibleName);
  std::fprintf(stderr, "zentavi-tv: the web process of %s %s\n", pane.c_str(), what);
}

}  // namespace

// Without an engine no host is made and nullptr is returned. The settings' address is loaded only
// once the engine is attached.
std::unique_ptr<HtmlView> HtmlView::create(const HtmlViewSettings& settings, WebKitWebContext* context) {
  GObjectPtr<WebKitWebView> engine = createEngine(settings, context);
  if (engine == nullptr) return nullptr;
  GtkWidget* host = paneHostNew();
  styleWidget(host, kHostStyle, "zentavi-pane");
  describeForAssistiveTechnology(host, settings);
  std::unique_ptr<HtmlView> view(new HtmlView(host, settings));
  view->attach(std::move(engine));
  if (!settings.address.empty()) view->navigate(settings.address);
  return view;
}

// No host and no initial address. Its new-window raiser always returns Outcome{true, false}, in
// place of one a caller would set.
std::unique_ptr<HtmlView> HtmlView::createUnhosted(const HtmlViewSettings& settings,
                                                   WebKitWebContext* context) {
  GObjectPtr<WebKitWebView> engine = createEngine(settings, context);
  if (engine == nullptr) return nullptr;
  std::unique_ptr<HtmlView> view(new HtmlView(nullptr, settings));
  view->attach(std::move(engine));
  view->setNewWindowRaiser([] { return Outcome{true, false}; });
  return view;
}

HtmlView::HtmlView(GtkWidget* host, const HtmlViewSettings& settings)
    : host_(host),
      settings_(settings),
      pending_(g_cancellable_new()),
      watch_(*this, mainLoopClock(), cpuSaturated),
      reloader_(*this, mainLoopClock()) {
  // The weak pointer clears host_ if the widget is destroyed first, so every later check against
  // nullptr stays valid.
  if (host_ != nullptr) g_object_add_weak_pointer(G_OBJECT(host_), reinterpret_cast<gpointer*>(&host_));
  // Only panes that reconnect get the reconnect helper and follow network changes. The handler is
  // disconnected by this pointer in the destructor.
  if (!settings.reconnects) return;
  reconnect_.emplace(static_cast<PageActions&>(*this), mainLoopClock());
  monitor_ = g_network_monitor_get_default();
  g_signal_connect(monitor_, "network-changed", G_CALLBACK(onNetworkChanged), this);
}

HtmlView::~HtmlView() {
  g_cancellable_cancel(pending_.get());
  if (monitor_ != nullptr) g_signal_handlers_disconnect_by_data(monitor_, this);
  detach();
  // Only when the host still exists; otherwise the weak pointer has already cleared host_.
  if (host_ != nullptr) g_object_remove_weak_pointer(G_OBJECT(host_), reinterpret_cast<gpointer*>(&host_));
}

// Swaps in an engine loaded elsewhere and hands the old one back to the caller. A null next
// changes nothing and returns nullptr. Fullscreen and any open dialog belong to the old page, so
// they end before the swap.
GObjectPtr<WebKitWebView> HtmlView::takeEngine(GObjectPtr<WebKitWebView> next) {
  if (next == nullptr) return nullptr;
  const bool focused = engine_ != nullptr && gtk_widget_has_focus(GTK_WIDGET(engine_.get()));
  if (fullscreen_) exitFullscreen();
  openDialog_.reset();
  GObjectPtr<WebKitWebView> previous = detach();
  attach(std::move(next));
  // The new engine may already show a page. The status is cleared, and the reloader and watch are
  // told of its address as though it had just committed. With no address yet, the reloader only
  // gets willNavigate with an empty text.
  const char* uri = webkit_web_view_get_uri(engine_.get());
  status_ = StatusText();
  reloader_.willNavigate(uri ? uri : "");
  committedUri_ = uri ? uri : "";
  if (uri != nullptr) {
    reloader_.committed(uri);
    watch_.committed();
    watch_.watchStart();
  }
  // GTK moves no focus to a widget that was not there: the user's keys
  // follow the pane.
  if (focused) focus();
  return previous;
}

// An open script dialog would hold the load until it is answered.
void HtmlView::navigate(std::string_view address) {
  if (engine_ == nullptr) return;
  if (openDialog_) webkit_script_dialog_close(openDialog_.get());
  openDialog_.reset();
  // A prepared view for this address replaces the engine, and no load is sent.
  if (showPrepared(address)) return;
  // The reloader and the watch learn the address before the load is sent, and the watch hears that
  // the pick went out only after it.
  reloader_.willNavigate(address);
  watch_.willNavigate(address);
  webkit_web_view_load_uri(engine_.get(), std::string(address).c_str());
  watch_.pickSent();
}

// The page was loaded ahead, muted and out of sight: it takes the pane's
// place and is heard; the one it replaces is silenced before it goes.
bool HtmlView::showPrepared(std::string_view address) {
  // The prepared_ callback decides. With no callback set, or no view for this address, the normal
  // load runs instead.
  GObjectPtr<WebKitWebView> ready = prepared_ ? prepared_(address) : nullptr;
  if (ready == nullptr) return false;
  WebKitWebView* next = ready.get();
  GObjectPtr<WebKitWebView> previous = takeEngine(std::move(ready));
  // takeEngine told the reloader the engine's own address. The picked address follows it, and the
  // previous engine is released when this function returns.
  reloader_.willNavigate(address);
  webkit_web_view_set_is_muted(next, FALSE);
  if (previous != nullptr) webkit_web_view_set_is_muted(previous.get(), TRUE);
  return true;
}

void HtmlView::statusMayHaveChanged(const std::string& before) {
  // The listener runs only when the text really differs from `before`.
  if (statusChanged_ && status_.text() != before) statusChanged_(status_.text());
}

std::optional<std::string> HtmlView::statusText() const {
  // An empty text reads as no status at all.
  if (status_.text().empty()) return std::nullopt;
  return status_.text();
}

void HtmlView::setDrawing(std::optional<WebKitHardwareAccelerationPolicy> policy) {
  // Remembered even while no engine is attached.
  drawing_ = policy;
  if (engine_ != nullptr) zentavi::setDrawing(engine_.get(), policy);
}

void HtmlView::moveInHistory(bool back) {
  if (engine_ == nullptr) return;
  // Each direction moves only when the history allows it; otherwise the call does nothing.
  if (back && webkit_web_view_can_go_back(engine_.get())) webkit_web_view_go_back(engine_.get());
  if (!back && webkit_web_view_can_go_forward(engine_.get())) webkit_web_view_go_forward(engine_.get());
}

void HtmlView::focus() {
  if (engine_ != nullptr) gtk_widget_grab_focus(GTK_WIDGET(engine_.get()));
}

void HtmlView::warmUp() {
  // Only an engine that has never had an address loads about:blank, so its web process starts
  // without replacing a page.
  if (engine_ != nullptr && webkit_web_view_get_uri(engine_.get()) == nullptr)
    webkit_web_view_load_uri(engine_.get(), "about:blank");
}

void HtmlView::exitFullscreen() {
  // In a world of its own, so no script of the page can stand in the way.
  if (engine_ != nullptr)
    webkit_web_view_evaluate_javascript(engine_.get(), "document.exitFullscreen()", -1, "zentavi-shell",
                                        nullptr, nullptr, nullptr, nullptr);
  // The fullscreen state is cleared here whether or not the page has left fullscreen yet.
  if (fullscreen_) setFullscreen(false);
}

void HtmlView::setFullscreen(bool fullscreen) {
  fullscreen_ = fullscreen;
  if (fullscreenChanged_) fullscreenChanged_(fullscreen);
}

void HtmlView::loadChanged(WebKitLoadEvent event) {
  if (event == WEBKIT_LOAD_STARTED) {
    // Each new load starts out not failed.
    loadFailed_ = false;
    watch_.loadStarted();
  }
  if (event == WEBKIT_LOAD_COMMITTED) {
    // Counts every commit, including a repeat of the same address, so a caller can tell a later
    // commit from an earlier one.
    ++commits_;
    const char* uri = webkit_web_view_get_uri(engine_.get());
    committedUri_ = uri ? uri : "";
    // The status text is reset for the new page. The listener hears of it only if the reset
    // changed the text.
    const std::string before = status_.text();
    status_.pageChanged();
    statusMayHaveChanged(before);
    watch_.committed();
    reloader_.committed(uri ? uri : "");
    // The reconnect helper gets the committed address and the main response's HTTP status, which
    // is 0 when there is none.
    if (reconnect_) reconnect_->committed(uri ? uri : "", statusOfShownPage(engine_.get()));
  }
  if (event != WEBKIT_LOAD_FINISHED) return;
  watch_.loadFinished();
  // Only a load that did not fail is checked for having arrived whole. The exchange also clears
  // the flag for the next load.
  if (reconnect_ && !std::exchange(loadFailed_, false)) checkArrivedWhole();
  // The first-load callback runs once: the exchange empties the member before the call, so the
  // callback may set a new one.
  if (firstLoaded_) std::exchange(firstLoaded_, nullptr)();
}

void HtmlView::checkArrivedWhole() {
  // Called only when reconnect_ is set (see loadChanged), so the answer can go straight to it.
  readArrival(engine_.get(), pending_.get(), [this](const Arrival& a) { reconnect_->arrived(a); });
}

// A page whose process died or stopped answering will never leave
// fullscreen by itself: the window must not stay covered by its last frame.
void HtmlView::processGone(WebKitWebProcessTerminationReason reason) {
  openDialog_.reset();
  if (fullscreen_) setFullscreen(false);
  // The watch is told whether the process was ended through the API, and it decides which Ending
  // this counts as.
  const Ending how = watch_.processGone(reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API);
  reportEnding(settings_, how, reason);
  reloader_.processGone(how);
}

bool HtmlView::processResponsive() const {
  return engine_ != nullptr && webkit_web_view_get_is_web_process_responsive(engine_.get());
}

void HtmlView::ask(unsigned question) {
  // The watch hears that question's answer once the page replies; a view with no engine asks
  // nothing.
  if (engine_ != nullptr)
    askPage(engine_.get(), pending_.get(), [this, question] { watch_.answered(question); });
}

void HtmlView::endProcess() {
  if (engine_ != nullptr) webkit_web_view_terminate_web_process(engine_.get());
}

void HtmlView::load(const std::string& uri) {
  // Unlike navigate, this closes no dialog, consults no prepared view and tells neither the watch
  // nor the reloader. An empty uri is ignored.
  if (engine_ != nullptr && !uri.empty()) webkit_web_view_load_uri(engine_.get(), uri.c_str());
}

// Under the failed address, so reloading it or a crash recovery asks for the
// real page.
void HtmlView::showUnreachable(const std::string& uri) {
  // The error page is shown with the failed uri as its base address.
  if (engine_ != nullptr)
    webkit_web_view_load_alternate_html(engine_.get(), unreachablePage(uri.c_str()).c_str(), uri.c_str(),
                                        nullptr);
}

}  // namespace zentavi
