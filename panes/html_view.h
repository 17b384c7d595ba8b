// An HTML view: a white host widget holding one WebKit web view that fills
// it. It is the one place that listens to its web view: every signal lands in
// one small trampoline here, which hands it to the part that decides (the
// status text, the process watch, the reloader, the list's reconnect, the
// refusals). None of those parts connects anything, so the pane can take
// another web view with one call, its parts following.
#pragma once

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/controls.h"
#include "base/description.h"
#include "base/events.h"
#include "base/owned.h"
#include "panes/list_reconnect.h"
#include "panes/page_actions.h"
#include "panes/process_watch.h"
#include "panes/reloader.h"
#include "panes/status_text.h"

namespace zentavi {

struct ScriptDialogUnref {
  void operator()(WebKitScriptDialog* dialog) const { webkit_script_dialog_unref(dialog); }
};
using ScriptDialogPtr = std::unique_ptr<WebKitScriptDialog, ScriptDialogUnref>;

class HtmlView final : public Pane, private PageActions {
 public:
  using NewWindowRaiser = std::function<Outcome()>;

  // Builds the host and its engine with `settings` and starts loading the
  // settings' address, if any. nullptr when no engine can be embedded.
  static std::unique_ptr<HtmlView> create(const HtmlViewSettings& settings, WebKitWebContext* context);
  // A pane with no host of its own, for a view made ahead: its owner puts
  // the engine where it must be. Its pages may open no windows.
  static std::unique_ptr<HtmlView> createUnhosted(const HtmlViewSettings& settings,
                                                  WebKitWebContext* context);

  HtmlView(const HtmlView&) = delete;
  HtmlView& operator=(const HtmlView&) = delete;
  ~HtmlView();

  GtkWidget* host() const { return host_; }
  WebKitWebView* engine() const { return engine_.get(); }
  const HtmlViewSettings& settings() const { return settings_; }
  // The page the engine last committed to showing; empty before any.
  const std::string& committedUri() const { return committedUri_; }
  // How many pages the engine has committed to showing so far.
  unsigned commits() const { return commits_; }

  void navigate(std::string_view address) override;
  std::optional<std::string> statusText() const override;

  // The pane shows `next` (made by createEngine() with this pane's settings)
  // in place of its engine, with the page `next` holds, not loaded again;
  // the status text, the new-window requests and the parts follow it.
  // Returns the engine it showed, out of the window and no longer listened to.
  GObjectPtr<WebKitWebView> takeEngine(GObjectPtr<WebKitWebView> next);
  // Lets go of the engine, out of its window and no longer listened to.
  GObjectPtr<WebKitWebView> releaseEngine() { return detach(); }

  // Asked on every navigate for a view that already holds the address
  // (loaded ahead); the pane shows that one instead of loading it.
  using PreparedSource = std::function<GObjectPtr<WebKitWebView>(std::string_view address)>;
  void setPreparedSource(PreparedSource source) { prepared_ = std::move(source); }
  // Told each time the status text changes.
  void setStatusHandler(std::function<void(const std::string&)> handler) {
    statusChanged_ = std::move(handler);
  }

  // Called on every new-window request; its outcome decides whether the
  // window opens. Without a raiser the window opens.
  void setNewWindowRaiser(NewWindowRaiser raiser) { raiseNewWindow_ = std::move(raiser); }

  // Back (or forward) in the pane's history, where there is a page to go to.
  void moveInHistory(bool back);

  // Gives the keyboard focus to the engine.
  void focus();

  // How pages are drawn: `policy`, or the engine's own default when none.
  void setDrawing(std::optional<WebKitHardwareAccelerationPolicy> policy);

  // Starts the view's web process with an empty page when it has loaded
  // nothing yet, so that its first real page need not wait for one.
  void warmUp();
  // Called once, when the first page has finished loading or failed.
  void setFirstLoadHandler(std::function<void()> handler) { firstLoaded_ = std::move(handler); }

  // Told when the page's fullscreen element comes and goes; the host takes
  // care of the window. Only views whose settings allow fullscreen get it.
  void setFullscreenHandler(std::function<void(bool entered)> handler) {
    fullscreenChanged_ = std::move(handler);
  }
  // Asks the page to leave fullscreen, as its own control would, and tells
  // the host that it left: a page that does not answer would keep it.
  void exitFullscreen();

 private:
  HtmlView(GtkWidget* host, const HtmlViewSettings& settings);

  // The one place that connects to, and disconnects from, a web view.
  void attach(GObjectPtr<WebKitWebView> engine);
  GObjectPtr<WebKitWebView> detach();

  static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer self);
  static GtkWidget* onCreate(WebKitWebView* engine, WebKitNavigationAction*, gpointer self);
  static void onMouseTargetChanged(WebKitWebView*, WebKitHitTestResult* hit, guint, gpointer self);
  static void onLinkMessage(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer self);
  static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, const char* uri, GError* error,
                               gpointer self);
  static void onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self);
  static void onResponsiveChanged(WebKitWebView* engine, GParamSpec*, gpointer self);
  static gboolean onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self);
  static gboolean onEnterFullscreen(WebKitWebView*, gpointer self);
  static gboolean onLeaveFullscreen(WebKitWebView*, gpointer self);
  static gboolean onPrint(WebKitWebView*, WebKitPrintOperation*, gpointer self);
  static gboolean onRunFileChooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer self);
  static gboolean onPermissionRequest(WebKitWebView*, WebKitPermissionRequest* request, gpointer self);
  static gboolean onFocusChanged(GtkWidget*, GdkEventFocus* event, gpointer self);
  static gboolean onButtonPress(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean onLoadFailedWithTlsErrors(WebKitWebView*, const char* uri, GTlsCertificate*,
                                            GTlsCertificateFlags, gpointer self);
  static void onNetworkChanged(GNetworkMonitor*, gboolean available, gpointer self);

  void loadChanged(WebKitLoadEvent event);
  void statusMayHaveChanged(const std::string& before);
  bool showPrepared(std::string_view address);
  void processGone(WebKitWebProcessTerminationReason reason);
  void checkArrivedWhole();
  void setFullscreen(bool fullscreen);

  // What the parts may do to the page.
  bool processResponsive() const override;
  void ask(unsigned question) override;
  void endProcess() override;
  void load(const std::string& uri) override;
  void showUnreachable(const std::string& uri) override;

  GtkWidget* host_;  // owned by the widget tree; weak, cleared when it dies
  GObjectPtr<WebKitWebView> engine_;
  const HtmlViewSettings settings_;
  std::optional<std::optional<WebKitHardwareAccelerationPolicy>> drawing_;  // once known
  GObjectPtr<GCancellable> pending_;  // the page's questions and data, cancelled with the view
  StatusText status_;
  NewWindowRaiser raiseNewWindow_;
  std::function<void(bool)> fullscreenChanged_;
  bool fullscreen_ = false;
  bool loadFailed_ = false;  // the load under way failed: what arrived is no page
  std::string committedUri_;
  unsigned commits_ = 0;
  ScriptDialogPtr openDialog_;  // the last dialog the page opened
  std::function<void()> firstLoaded_;
  PreparedSource prepared_;
  std::function<void(const std::string&)> statusChanged_;
  ProcessWatch watch_;
  Reloader reloader_;
  std::optional<ListReconnect> reconnect_;  // only in a pane that reconnects
  GNetworkMonitor* monitor_ = nullptr;      // the process's default, not ours to release
};

}  // namespace zentavi
