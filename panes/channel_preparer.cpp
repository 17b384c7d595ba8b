#include "panes/channel_preparer.h"

#include <gio/gio.h>

#include <fstream>
#include <string>
#include <utility>

#include "panes/addresses.h"

namespace zentavi {
namespace {

std::uint64_t availableMemory() {
  std::ifstream info("/proc/meminfo");
  std::string name;
  std::uint64_t kib = 0;
  while (info >> name >> kib) {
    if (name == "MemAvailable:") return kib * 1024;
    info.ignore(256, '\n');
  }
  return ~std::uint64_t{0};  // unknown: no reason to hold back
}

// Out of sight ahead of its pick a channel loads but does not play: the
// engine would count a muted view's media with sound as keeping the screen
// on, and show it in the desktop's media controls. An element that would
// play by itself does not, and whatever the page starts is paused at once;
// they play when the page is first shown, or when the pick tells them, a
// little before. In a world of its own, so the page cannot stop or call it;
// removed at the pick, so no later page gets it.
constexpr const char* kWorld = "zentavi-prepared";
constexpr const char* kRelease = "zentaviRelease()";
constexpr const char* kHoldScript = R"js((function () {
  var holding = document.visibilityState !== 'visible', held = [];
  function hold(m) { if (held.indexOf(m) < 0) held.push(m); }
  document.addEventListener('loadstart', function (e) {
    if (!holding || !e.target.autoplay) return;
    e.target.autoplay = false;
    hold(e.target);
  }, true);
  document.addEventListener('play', function (e) {
    if (!holding) return;
    hold(e.target);
    e.target.pause();
  }, true);
  function release() {
    if (!holding) return;
    holding = false;
    held.forEach(function (m) { m.play(); });
    held = [];
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'visible') release();
  });
  window.zentaviRelease = release;
})();)js";

}  // namespace

ChannelPreparer::ChannelPreparer(HtmlView& player, WebKitWebContext* context)
    : player_(player),
      context_(context),
      hold_(webkit_user_script_new_for_world(kHoldScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kWorld, nullptr,
                                             nullptr)) {}

ChannelPreparer::~ChannelPreparer() { drop(); }

// Muted, in the player's window but never shown: the engine starts media
// only in a view that is in a window, and not a sound may come before the
// pick; the player turns it on when it takes it.
std::unique_ptr<HtmlView> ChannelPreparer::hiddenView() {
  if (player_.host() == nullptr) return nullptr;
  std::unique_ptr<HtmlView> view = HtmlView::createUnhosted(player_.settings(), context_);
  if (view == nullptr) return nullptr;
  webkit_web_view_set_is_muted(view->engine(), TRUE);
  webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(view->engine()),
                                         hold_.get());
  gtk_box_pack_start(GTK_BOX(player_.host()), GTK_WIDGET(view->engine()), TRUE, TRUE, 0);
  return view;
}

void ChannelPreparer::statusChanged(const std::string& text) {
  if (text == waitingFor_) return;
  waitingFor_ = text;
  choosing_.start(kChoosingMs, [this] {
    if (address_.empty()) drop();
  });
  if (view_ == nullptr && !spareAfterPick_.pending()) makeSpare();
  dwell_.cancel();
  if (!isWebLink(text) || text == address_ || text == picked_) return;
  dwell_.start(kDwellMs, [this] { prepare(waitingFor_); });
}

// Its process starts now, on an empty page, for the next rest.
void ChannelPreparer::makeSpare() {
  if (view_ != nullptr || !choosing_.pending() || !mayPrepare()) return;
  view_ = hiddenView();
  if (view_ != nullptr) view_->warmUp();
}

// Every pick comes here: the user has chosen, so a rest that has not yet
// prepared anything is over, and a channel prepared in vain is unloaded.
GObjectPtr<WebKitWebView> ChannelPreparer::take(std::string_view address) {
  dwell_.cancel();
  picked_ = address;
  // A view still starting its web process may be behind a load the player
  // would start now in its running one: only a page that has come is taken,
  // not the one the view showed before.
  if (view_ == nullptr || address_.empty() || address != address_ || !pageCame()) {
    unprepare();
    if (view_ == nullptr) spareAfterPick_.start(kSpareAfterPickMs, [this] { makeSpare(); });
    return nullptr;
  }
  GObjectPtr<WebKitWebView> engine = view_->releaseEngine();
  webkit_user_content_manager_remove_script(webkit_web_view_get_user_content_manager(engine.get()),
                                            hold_.get());
  // Its media starts now, while the pane is shown, rather than once the page
  // learns it is in sight. Still muted: the pane turns its sound on.
  webkit_web_view_evaluate_javascript(engine.get(), kRelease, -1, kWorld, nullptr, nullptr, nullptr, nullptr);
  drop();
  // The page taken has come already: the next spare competes with nothing
  // but its first picture, and a user zapping on rests again at once.
  spareAfterPick_.start(0, [this] { makeSpare(); });
  return engine;
}

// Its page is the one it was sent to: committed since, and no late commit
// of what it showed or was sent to before (a redirect may change the
// address it shows).
bool ChannelPreparer::pageCame() const {
  const std::string& shown = view_->committedUri();
  if (shown == address_) return true;
  return view_->commits() > commitsBefore_ && shown != "about:blank" && shown != shownBefore_ &&
         shown != sentBefore_;
}

bool ChannelPreparer::mayPrepare() const {
  if (g_network_monitor_get_network_metered(g_network_monitor_get_default())) return false;
  return availableMemory() >= kLeastAvailableBytes;
}

// A new rest replaces the channel prepared before, in the same running
// process when there is one.
void ChannelPreparer::prepare(const std::string& address) {
  unpicked_.cancel();
  if (!mayPrepare()) return drop();
  if (view_ == nullptr) view_ = hiddenView();
  if (view_ == nullptr) return;
  sentBefore_ = std::exchange(address_, address);
  shownBefore_ = view_->committedUri();
  commitsBefore_ = view_->commits();
  view_->navigate(address);
  unpicked_.start(kUnpickedMs, [this] { unprepare(); });
}

// Back to a spare: the page and its media go, the process stays while the
// user is still choosing.
void ChannelPreparer::unprepare() {
  unpicked_.cancel();
  if (address_.empty()) return;
  address_.clear();
  if (view_ == nullptr || !choosing_.pending()) return drop();
  view_->navigate("about:blank");
}

void ChannelPreparer::drop() {
  unpicked_.cancel();
  address_.clear();
  view_.reset();
}

}  // namespace zentavi
