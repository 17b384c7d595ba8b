#include "panes/channel_preparer.h"

#include <gio/gio.h>

#include <fstream>
#include <string>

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

}  // namespace

ChannelPreparer::ChannelPreparer(HtmlView& player, WebKitWebContext* context)
    : player_(player), context_(context) {}

ChannelPreparer::~ChannelPreparer() { drop(); }

// Muted, in the player's window but never shown: the engine starts media
// only in a view that is in a window, and not a sound may come before the
// pick; the player turns it on when it takes it.
std::unique_ptr<HtmlView> ChannelPreparer::hiddenView() {
  if (player_.host() == nullptr) return nullptr;
  std::unique_ptr<HtmlView> view = HtmlView::createUnhosted(player_.settings(), context_);
  if (view == nullptr) return nullptr;
  webkit_web_view_set_is_muted(view->engine(), TRUE);
  gtk_box_pack_start(GTK_BOX(player_.host()), GTK_WIDGET(view->engine()), TRUE, TRUE, 0);
  return view;
}

void ChannelPreparer::statusChanged(const std::string& text) {
  if (text == waitingFor_) return;
  waitingFor_ = text;
  dwell_.cancel();
  if (!isWebLink(text) || text == address_ || text == picked_) return;
  dwell_.start(kDwellMs, [this] { prepare(waitingFor_); });
}

// Every pick comes here: the user has chosen, so a rest that has not yet
// prepared anything is over, and a channel prepared in vain goes.
GObjectPtr<WebKitWebView> ChannelPreparer::take(std::string_view address) {
  dwell_.cancel();
  picked_ = address;
  // A view still starting its web process may be behind a load the player
  // would start now in its running one: only a page that has come is taken.
  if (prepared_ == nullptr || address != address_ || prepared_->committedUri().empty()) {
    drop();
    return nullptr;
  }
  GObjectPtr<WebKitWebView> engine = prepared_->releaseEngine();
  drop();
  return engine;
}

bool ChannelPreparer::mayPrepare() const {
  if (g_network_monitor_get_network_metered(g_network_monitor_get_default())) return false;
  return availableMemory() >= kLeastAvailableBytes;
}

// A new rest replaces the channel prepared before.
void ChannelPreparer::prepare(const std::string& address) {
  drop();
  if (!mayPrepare()) return;
  prepared_ = hiddenView();
  if (prepared_ == nullptr) return;
  address_ = address;
  prepared_->navigate(address);
  unpicked_.start(kUnpickedMs, [this] { drop(); });
}

void ChannelPreparer::drop() {
  unpicked_.cancel();
  address_.clear();
  prepared_.reset();
}

}  // namespace zentavi
