// Owners for the GLib allocations base/owned.h has no owner for, in its style.
#pragma once

#include <glib.h>

#include <memory>

namespace zentavi::test {

struct GMainContextUnref {
  void operator()(GMainContext* context) const { g_main_context_unref(context); }
};
using GMainContextPtr = std::unique_ptr<GMainContext, GMainContextUnref>;

struct GSourceDestroy {
  void operator()(GSource* source) const {
    g_source_destroy(source);
    g_source_unref(source);
  }
};
// Detached from its context as well as released: a timer that must not fire later.
using GSourcePtr = std::unique_ptr<GSource, GSourceDestroy>;

struct GBytesUnref {
  void operator()(GBytes* bytes) const { g_bytes_unref(bytes); }
};
using GBytesPtr = std::unique_ptr<GBytes, GBytesUnref>;

struct GStrvFree {
  void operator()(gchar** strings) const { g_strfreev(strings); }
};
using GStrvPtr = std::unique_ptr<gchar*, GStrvFree>;

}  // namespace zentavi::test
