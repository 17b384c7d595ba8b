// A one-shot GLib timeout with one owner: starting it again replaces the
// pending one, and it is removed when its owner goes, so a callback never
// reaches an object that is gone.
#pragma once

#include <glib.h>

#include <functional>
#include <utility>

namespace zentavi {

class Timeout {
 public:
  Timeout() = default;
  Timeout(const Timeout&) = delete;
  Timeout& operator=(const Timeout&) = delete;
  ~Timeout() { cancel(); }

  void start(unsigned delayMs, std::function<void()> callback) {
    cancel();
    callback_ = std::move(callback);
    source_ = g_timeout_add(delayMs, &Timeout::fire, this);
  }
  void cancel() {
    if (source_ != 0) g_source_remove(source_);
    source_ = 0;
  }
  bool pending() const { return source_ != 0; }

 private:
  // The callback may start the timeout again, so it runs from a copy.
  static gboolean fire(gpointer self) {
    auto* timeout = static_cast<Timeout*>(self);
    timeout->source_ = 0;
    const std::function<void()> callback = std::exchange(timeout->callback_, nullptr);
    callback();
    return G_SOURCE_REMOVE;
  }

  guint source_ = 0;
  std::function<void()> callback_;
};

}  // namespace zentavi
