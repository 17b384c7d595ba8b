// An HTML view: a white host widget holding one WebKit web view that fills it.
// It keeps the status text (the link under the pointer, focused or just
// activated) and turns the engine's new-window request into the system's
// event.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/controls.h"
#include "base/description.h"
#include "base/events.h"
#include "panes/pane_keeper.h"
#include "panes/status_text.h"

namespace zentavi {

struct ScriptDialogUnref {
  void operator()(WebKitScriptDialog* dialog) const { webkit_script_dialog_unref(dialog); }
};
using ScriptDialogPtr = std::unique_ptr<WebKitScriptDialog, ScriptDialogUnref>;

class HtmlView final : public Pane {
 public:
  using NewWindowRaiser = std::function<Outcome()>;

  // Builds the host and its engine with `settings` and starts loading the
  // settings' address, if any. nullptr when no engine can be embedded.
  static std::unique_ptr<HtmlView> create(const HtmlViewSettings& settings, WebKitWebContext* context);

  HtmlView(const HtmlView&) = delete;
  HtmlView& operator=(const HtmlView&) = delete;
  ~HtmlView();

  GtkWidget* host() const { return host_; }
  WebKitWebView* engine() const { return engine_; }

  void navigate(std::string_view address) override;
  std::optional<std::string> statusText() const override;

  // Called on every new-window request; its outcome decides whether the
  // window opens. Without a raiser the window opens.
  void setNewWindowRaiser(NewWindowRaiser raiser) { raiseNewWindow_ = std::move(raiser); }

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
  HtmlView(GtkWidget* host, WebKitWebView* engine, GObjectPtr<WebKitUserContentManager> linkWatch,
           const HtmlViewSettings& settings);

  static void onMouseTargetChanged(WebKitWebView*, WebKitHitTestResult* hit, guint, gpointer self);
  static void onLinkMessage(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer self);
  static GtkWidget* onCreate(WebKitWebView* engine, WebKitNavigationAction*, gpointer self);
  static gboolean onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self);
  static gboolean onEnterFullscreen(WebKitWebView*, gpointer self);
  static gboolean onLeaveFullscreen(WebKitWebView*, gpointer self);
  static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static void onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self);
  static void onResponsiveChanged(WebKitWebView* engine, GParamSpec*, gpointer self);
  void setFullscreen(bool fullscreen);
  static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer self);

  GtkWidget* host_;        // owned by the widget tree
  WebKitWebView* engine_;  // owned by host_; weak, cleared when it dies
  GObjectPtr<WebKitUserContentManager> linkWatch_;
  HtmlViewSettings settings_;
  StatusText status_;
  NewWindowRaiser raiseNewWindow_;
  std::function<void(bool)> fullscreenChanged_;
  bool fullscreen_ = false;
  WebKitHardwareAccelerationPolicy engineDrawing_{};
  ScriptDialogPtr openDialog_;  // the last dialog the page opened
  std::function<void()> firstLoaded_;
  std::unique_ptr<PaneKeeper> keeper_;
};

// Zoom factor of each text size, smallest to largest; level 2 is 100 %.
inline constexpr double kTextSizeFactors[] = {0.6, 0.8, 1.0, 1.2, 1.5};
double textZoomFactor(int textSize);

// The request would fetch from the network (refused by an offline view).
bool isNetworkUri(const char* uri);

}  // namespace zentavi
