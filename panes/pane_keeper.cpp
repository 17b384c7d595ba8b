#include "panes/pane_keeper.h"

#include <utility>

#include "panes/load_failure.h"

namespace zentavi {
namespace {

// Questions run in a script world of their own, where no page script can
// see or answer them.
constexpr const char* kQuestionWorld = "zentavi-keeper";

struct Question {
  PaneKeeper* keeper;
  unsigned number;
};

unsigned statusOfShownPage(WebKitWebView* engine) {
  WebKitWebResource* main = webkit_web_view_get_main_resource(engine);
  WebKitURIResponse* response = main ? webkit_web_resource_get_response(main) : nullptr;
  return response ? webkit_uri_response_get_status_code(response) : 0;
}

}  // namespace

PaneKeeper::PaneKeeper(WebKitWebView* engine, bool reconnects)
    : engine_(engine), questions_(g_cancellable_new()), reconnects_(reconnects) {
  g_object_add_weak_pointer(G_OBJECT(engine_), reinterpret_cast<gpointer*>(&engine_));
  g_signal_connect(engine_, "load-changed", G_CALLBACK(onLoadChanged), this);
  g_signal_connect(engine_, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), this);
  g_signal_connect(engine_, "notify::is-web-process-responsive", G_CALLBACK(onResponsiveChanged), this);
  askEveryFewSeconds();
  if (!reconnects) return;
  monitor_ = g_network_monitor_get_default();
  g_signal_connect(engine_, "load-failed", G_CALLBACK(onLoadFailed), this);
  g_signal_connect(monitor_, "network-changed", G_CALLBACK(onNetworkChanged), this);
}

PaneKeeper::~PaneKeeper() {
  g_cancellable_cancel(questions_.get());
  if (monitor_ != nullptr) g_signal_handlers_disconnect_by_data(monitor_, this);
  if (engine_ != nullptr) {
    g_signal_handlers_disconnect_by_data(engine_, this);
    g_object_remove_weak_pointer(G_OBJECT(engine_), reinterpret_cast<gpointer*>(&engine_));
  }
}

// A page that does not answer at once (a script dialog that keeps coming
// back, a busy loop, a stuck media pipeline) would hold the new address back
// for good: its process is ended and the address loads in a fresh one.
void PaneKeeper::willNavigate(std::string_view address) {
  lastSent_ = address;
  reload_.cancel();
  if (engine_ == nullptr || lastCommitted_.empty() || processGone_) return;
  if (!webkit_web_view_get_is_web_process_responsive(engine_)) {
    endProcess(false);
    return;
  }
  guardNavigation();
}

// Until the new page has loaded, each question must be answered within the
// limit: the old page may hold the process after it was first answered too
// (a looping video's pipeline was seen to block it 7 s while it went).
void PaneKeeper::guardNavigation() {
  guardQuestion_ = questionsAsked_ + 1;
  guardAnswered_ = false;
  ask();
  navigationGuard_.start(kNavigationAnswerMs, [this] {
    if (guardAnswered_) {
      guardNavigation();
      return;
    }
    endProcess(false);
    load(lastSent_);
  });
}

void PaneKeeper::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  auto* keeper = static_cast<PaneKeeper*>(self);
  if (event == WEBKIT_LOAD_STARTED) keeper->processGone_ = false;
  if (event == WEBKIT_LOAD_COMMITTED) keeper->pageCommitted();
  if (event == WEBKIT_LOAD_FINISHED) keeper->navigationGuard_.cancel();
  if (event == WEBKIT_LOAD_FINISHED && keeper->reconnects_) keeper->checkWhole();
}

// The engine shows a page whose transfer was cut off as far as it came, and
// reports no failure: what arrived is held against what was promised.
void PaneKeeper::checkWhole() {
  WebKitWebResource* main = webkit_web_view_get_main_resource(engine_);
  WebKitURIResponse* response = main ? webkit_web_resource_get_response(main) : nullptr;
  if (response == nullptr || webkit_uri_response_get_content_length(response) == 0 || !waitingFor_.empty())
    return;
  webkit_web_resource_get_data(main, questions_.get(), onPageData, this);
}

void PaneKeeper::onPageData(GObject* resource, GAsyncResult* result, gpointer self) {
  gsize length = 0;
  GError* error = nullptr;
  const GCharPtr data(reinterpret_cast<gchar*>(
      webkit_web_resource_get_data_finish(WEBKIT_WEB_RESOURCE(resource), result, &length, &error)));
  const GErrorPtr owned(error);
  if (error != nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
  auto* keeper = static_cast<PaneKeeper*>(self);
  WebKitURIResponse* response = webkit_web_resource_get_response(WEBKIT_WEB_RESOURCE(resource));
  const char* uri = webkit_web_resource_get_uri(WEBKIT_WEB_RESOURCE(resource));
  if (keeper->engine_ == nullptr || response == nullptr || uri == nullptr) return;
  // A compressed page arrives longer than promised, never shorter.
  if (length < webkit_uri_response_get_content_length(response)) keeper->showUnreachable(uri);
}

// Any page but our own or a server error that commits ends the waiting: the
// server answered, or the view went elsewhere.
void PaneKeeper::pageCommitted() {
  const char* uri = webkit_web_view_get_uri(engine_);
  lastCommitted_ = uri ? uri : "";
  processGone_ = false;
  if (!reconnects_ || std::exchange(ownPageLoading_, false)) return;
  if (isServerError(statusOfShownPage(engine_)) && !lastCommitted_.empty()) {
    waitingFor_ = lastCommitted_;
    tryAgainLater(reconnectDelayMs(attempts_++));
    return;
  }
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
  tryAgainLater(reconnectDelayMs(attempts_++));
}

void PaneKeeper::tryAgainLater(unsigned delayMs) {
  retry_.start(delayMs, [this] { load(waitingFor_); });
}

void PaneKeeper::onNetworkChanged(GNetworkMonitor*, gboolean available, gpointer self) {
  auto* keeper = static_cast<PaneKeeper*>(self);
  if (available && !keeper->waitingFor_.empty()) keeper->tryAgainLater(kNetworkSettleMs);
}

void PaneKeeper::onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self) {
  static_cast<PaneKeeper*>(self)->processDied();
}

// The view keeps its last frame but no longer answers the pointer: load the
// page again, after a delay that grows when it keeps dying.
void PaneKeeper::processDied() {
  watchdog_.cancel();
  unanswered_ = 0;
  navigationGuard_.cancel();
  processGone_ = true;
  if (std::exchange(deathExpected_, false)) return;
  if (reload_.pending() || pageToRestore().empty()) return;
  const int delay = recovery_.onDeath(g_get_monotonic_time() / 1000);
  reload_.start(static_cast<unsigned>(delay), [this] { load(pageToRestore()); });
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
    if (engine_ != nullptr && !webkit_web_view_get_is_web_process_responsive(engine_)) endProcess(true);
  });
}

// The engine checks a process's responsiveness only when it sends it
// something; nothing is sent to a pane nobody touches.
// A question left unanswered too long means the page's process is stuck:
// it is ended and the page comes back as after a crash.
void PaneKeeper::askEveryFewSeconds() {
  nextQuestion_.start(kPingIntervalMs, [this] {
    const bool asking = engine_ != nullptr && !processGone_ && webkit_web_view_get_uri(engine_) != nullptr;
    if (asking && unanswered_ != 0 &&
        g_get_monotonic_time() / 1000 - unansweredSinceMs_ >= kUnansweredLimitMs)
      endProcess(true);
    else if (asking)
      ask();
    askEveryFewSeconds();
  });
}

void PaneKeeper::ask() {
  if (unanswered_++ == 0) unansweredSinceMs_ = g_get_monotonic_time() / 1000;
  auto* question = new Question{this, ++questionsAsked_};
  webkit_web_view_evaluate_javascript(engine_, "0", -1, kQuestionWorld, nullptr, questions_.get(), onAnswer,
                                      question);
}

// Any reply but a cancellation is the process answering.
void PaneKeeper::onAnswer(GObject* engine, GAsyncResult* result, gpointer data) {
  const std::unique_ptr<Question> question(static_cast<Question*>(data));
  GError* error = nullptr;
  if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(engine), result, &error))
    g_object_unref(value);
  const GErrorPtr owned(error);
  if (error != nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
  question->keeper->answered(question->number);
}

void PaneKeeper::answered(unsigned question) {
  unanswered_ = 0;
  if (question >= guardQuestion_) guardAnswered_ = true;
}

// Reported as a termination. A pane ended for a new address loads that at
// once; one ended for a hang comes back as after a crash.
void PaneKeeper::endProcess(bool reloadLater) {
  if (engine_ == nullptr) return;
  deathExpected_ = !reloadLater;
  webkit_web_view_terminate_web_process(engine_);
}

const std::string& PaneKeeper::pageToRestore() const {
  return lastSent_.empty() ? lastCommitted_ : lastSent_;
}

void PaneKeeper::load(const std::string& uri) {
  if (engine_ != nullptr && !uri.empty()) webkit_web_view_load_uri(engine_, uri.c_str());
}

}  // namespace zentavi
