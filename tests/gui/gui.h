// In-process tests of the real main window: one Xvfb and one channel service
// for the test program, GTK initialised on that display.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "tests/support/channel_service.h"
#include "tests/support/wait.h"
#include "tests/support/x_client.h"

namespace zentavi::test {

ChannelService& guiService();
XClient& guiX();

// Runs the GTK main loop a little; the `pump` for waitUntil.
void pumpEvents();
inline bool waitPumping(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 20s) {
  return waitUntil(condition, timeout, pumpEvents);
}

// Rests the pointer at x, y until `condition` holds. The engine may miss a
// move that comes before its page is ready, so the pointer nudges by a pixel.
bool hoverUntil(int x, int y, const std::function<bool()>& condition);

// Loads `html` under `base` into `view` and waits until that load has
// finished and shows, not merely until no load is running (the view may be
// loading another page when asked). Tells whether it did in time.
bool loadHtml(WebKitWebView* view, const char* html, const char* base);

// What `script` evaluates to in the page `view` shows, as text; empty after
// an error or when no answer came in time.
std::string evaluate(WebKitWebView* view, const char* script);

// The process's normal top-level windows, shown or not: the engine shows a
// window it was allowed to open only later, on `ready-to-show`. Tooltips and
// menus are pop-up windows and do not count.
guint toplevels();
// Those of them that are shown.
guint shownToplevels();

// A widget's rectangle on the screen.
Rect screenRect(GtkWidget* widget);

}  // namespace zentavi::test
