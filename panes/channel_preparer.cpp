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
  if (prepared_ == nullptr || address != address_) {
    drop();
    return nullptr;
  }
  unpicked_.cancel();
  GObjectPtr<WebKitWebView> engine = prepared_->releaseEngine();
  prepared_.reset();
  address_.clear();
  return engine;
}

bool ChannelPreparer::mayPrepare() const {
  if (g_network_monitor_get_network_metered(g_network_monitor_get_default())) return false;
  return availableMemory() >= kLeastAvailableBytes;
}

// A new rest replaces the channel prepared before.
void ChannelPreparer::prepare(const std::string& address) {
  drop();
  if (player_.host() == nullptr || !mayPrepare()) return;
  prepared_ = HtmlView::createUnhosted(player_.settings(), context_);
  if (prepared_ == nullptr) return;
  address_ = address;
  // Not a sound before the pick; the player turns it on when it takes it.
  webkit_web_view_set_is_muted(prepared_->engine(), TRUE);
  // In the player's window but never shown: the engine starts media only in
  // a view that is in a window.
  gtk_box_pack_start(GTK_BOX(player_.host()), GTK_WIDGET(prepared_->engine()), TRUE, TRUE, 0);
  prepared_->navigate(address);
  unpicked_.start(kUnpickedMs, [this] { drop(); });
}

void ChannelPreparer::drop() {
  unpicked_.cancel();
  address_.clear();
  prepared_.reset();
}

}  // namespace zentavi
