/*
 * Starts the GUI test program and serves the shared helpers its tests call. main brings up a
 * virtual display with no window manager and a channel service, exports the sandbox environment
 * for that display and proxy, opens an X client on it, and only then initialises GTK and runs the
 * tests. The helpers reach the service and X client through two file-level pointers that stay
 * valid until the tests end. Each wait pumps the default GTK main context, and loadHtml and
 * evaluate wait on flags that their callbacks set.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <thread>

#include "tests/gui/gui.h"
#include "tests/support/sandbox_env.h"
#include "tests/support/virtual_display.h"

namespace zentavi::test {
namespace {
// Null until main sets them; guiService and guiX dereference them without a check.
ChannelService* gService = nullptr;
XClient* gX = nullptr;

guint countToplevels(bool shownOnly) {
  GList* all = gtk_window_list_toplevels();
  guint count = 0;
  for (GList* l = all; l != nullptr; l = l->next) {
    GtkWindow* window = GTK_WINDOW(l->data);
    // Pop-up windows such as tooltips and menus are skipped.
    if (gtk_window_get_window_type(window) != GTK_WINDOW_TOPLEVEL) continue;
    if (!shownOnly || gtk_widget_get_visible(GTK_WIDGET(window))) ++count;
  }
  // Only the list is freed, not the windows it points at.
  g_list_free(all);
  return count;
}
}  // namespace

ChannelService& guiService() { return *gService; }
XClient& guiX() { return *gX; }

void pumpEvents() {
  // Runs at most one non-blocking iteration, and sleeps 2 ms when nothing was pending, so
  // waitUntil does not spin.
  if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(2ms);
}

bool hoverUntil(int x, int y, const std::function<bool()>& condition) {
  for (int i = 0; i < 100; ++i) {
    // i % 2 alternates between x and x+1, so every round is a real move; 100 rounds of 200 ms give
    // up after about 20 s.
    guiX().movePointer(x + i % 2, y);
    if (waitPumping(condition, 200ms)) return true;
  }
  return false;
}

bool loadHtml(WebKitWebView* view, const char* html, const char* base) {
  int finished = 0;
  const gulong handler =
      g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent e, gpointer n) {
                         if (e == WEBKIT_LOAD_FINISHED) ++*static_cast<int*>(n);
                       }),
                       &finished);
  webkit_web_view_load_html(view, html, base);
  // A finished event from an earlier load would satisfy the count alone, so the URI must also
  // equal base and no load may be running.
  const bool shown = waitPumping([&] {
    return finished > 0 && g_strcmp0(webkit_web_view_get_uri(view), base) == 0 &&
           !webkit_web_view_is_loading(view);
  });
  // The handler points at the local finished, so it must go before returning.
  g_signal_handler_disconnect(view, handler);
  return shown;
}

std::string evaluate(WebKitWebView* view, const char* script) {
  struct Answer {
    bool done = false;
    std::string text;
  } answer;
  webkit_web_view_evaluate_javascript(
      view, script, -1, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* a = static_cast<Answer*>(data);
        // Set before the result is checked, so an error still ends the wait, with empty text.
        a->done = true;
        JSCValue* value =
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
        if (value == nullptr) return;
        gchar* text = jsc_value_to_string(value);
        a->text = text;
        g_free(text);
        g_object_unref(value);
      },
      &answer);
  // The answer writes into this frame: wait for it whatever the deadline.
  if (!waitPumping([&] { return answer.done; })) waitUntil([&] { return answer.done; }, 600s, pumpEvents);
  return answer.text;
}

guint toplevels() { return countToplevels(false); }
guint shownToplevels() { return countToplevels(true); }

Rect screenRect(GtkWidget* widget) {
  GdkWindow* window = gtk_widget_get_window(widget);
  GtkAllocation a;
  gtk_widget_get_allocation(widget, &a);
  int x = 0, y = 0;
  gdk_window_get_origin(window, &x, &y);
  // A widget without its own GdkWindow draws in its parent's, so its allocation offset is added to
  // that window's origin.
  if (!gtk_widget_get_has_window(widget)) {
    x += a.x;
    y += a.y;
  }
  return {x, y, a.width, a.height};
}

}  // namespace zentavi::test

int main(int argc, char** argv) {
  using namespace zentavi::test;
  ::testing::InitGoogleTest(&argc, argv);
  // Listing needs no display, so it returns before one is started.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  auto display = std::make_unique<VirtualDisplay>(DisplayOptions{.windowManager = false});
  auto service = std::make_unique<ChannelService>();
  SandboxEnvironment sandbox;
  // Set before the X client and gtk_init so that both use the virtual display and the proxy.
  for (const auto& [k, v] : sandbox.forChild(display->name(), service->proxy()))
    setenv(k.c_str(), v.c_str(), 1);
  auto x = std::make_unique<XClient>(display->name());
  gService = service.get();
  gX = x.get();
  gtk_init(nullptr, nullptr);
  const int result = RUN_ALL_TESTS();
  // Torn down in the reverse order of creation.
  x.reset();
  service.reset();
  display.reset();
  return result;
}
