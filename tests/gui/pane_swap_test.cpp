// A pane takes another web view, loaded while it was not on screen, with its
// page and the page's script state as they were, and everything the pane
// listens to follows the new view.
#include <gtest/gtest.h>

#include "panes/engine.h"
#include "panes/html_view.h"
#include "shell/main_window.h"
#include "tests/gui/gui.h"
#include "tests/gui/window_fixture.h"
#include "viewer/window_description.h"

namespace zentavi {
namespace {

using namespace test;

constexpr const char* kBase = "http://live.zentavi.example/prepared.asp";

// A link over the whole top of the page, opening in a new window, and a mark
// only this load of the page holds.
constexpr const char* kPreparedPage =
    "<html><body style='margin:0'><a href='http://live.zentavi.example/play.asp?id=7' target='_blank' "
    "style='display:block;height:300px;background:#2e7d32'>prepared</a>"
    "<script>window.mark = String(Math.random()) + '-' + Date.now();</script></body></html>";

int gPlayerRequests = 0;
Answer countPlayerRequest(Controls&) {
  ++gPlayerRequests;
  return false;
}

constexpr Binding kPlayerBinding[] = {{sourceOf(ControlId::Player), Event::NewWindow, countPlayerRequest}};
constexpr Description kCountingPlayer{kMainWindow.window, kControls, kPlayerBinding};

using PaneSwapTest = WindowTest;

TEST_F(PaneSwapTest, ASecondViewTakesThePanesPlaceKeepingItsPageAndItsState) {
  ASSERT_NO_FATAL_FAILURE(open(kCountingPlayer));
  HtmlView& player = *main_->pane(ControlId::Player);
  WebKitWebView* first = player.engine();
  ASSERT_TRUE(waitPumping([&] { return g_strcmp0(webkit_web_view_get_uri(first), "about:blank") == 0; }));

  GObjectPtr<WebKitWebView> made = createEngine(player.settings(), webkit_web_view_get_context(first));
  WebKitWebView* second = made.get();
  watch(second, "the second engine");
  watchProcess(second);
  ASSERT_EQ(gtk_widget_get_parent(GTK_WIDGET(second)), nullptr) << "loaded off screen";
  ASSERT_TRUE(loadHtml(second, kPreparedPage, kBase));
  const std::string mark = evaluate(second, "window.mark");
  ASSERT_FALSE(mark.empty());
  int starts = 0;
  g_signal_connect(second, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent e, gpointer n) {
                     if (e == WEBKIT_LOAD_STARTED) ++*static_cast<int*>(n);
                   }),
                   &starts);

  GObjectPtr<WebKitWebView> previous = player.takeEngine(std::move(made));
  EXPECT_EQ(previous.get(), first);
  EXPECT_EQ(gtk_widget_get_parent(GTK_WIDGET(first)), nullptr);
  ASSERT_EQ(player.engine(), second);
  EXPECT_EQ(gtk_widget_get_parent(GTK_WIDGET(second)), player.host());
  ASSERT_TRUE(waitPumping([&] { return gtk_widget_get_mapped(GTK_WIDGET(second)); }));

  // The status text and the new-window request come from the new view.
  const Rect pane = screenRect(player.host());
  ASSERT_TRUE(hoverUntil(pane.left + 80, pane.top + 100, [&] { return player.statusText().has_value(); }));
  EXPECT_EQ(player.statusText(), "http://live.zentavi.example/play.asp?id=7");
  gPlayerRequests = 0;
  const guint windows = toplevels();
  guiX().click(pane.left + 80, pane.top + 100);
  ASSERT_TRUE(waitPumping([] { return gPlayerRequests == 1; }));
  EXPECT_EQ(toplevels(), windows);

  // Still the same load of the same page.
  EXPECT_STREQ(webkit_web_view_get_uri(second), kBase);
  EXPECT_EQ(evaluate(second, "window.mark"), mark);
  EXPECT_EQ(starts, 0) << "the page was loaded again";
  g_signal_handlers_disconnect_by_data(second, &starts);

  // The view that left no longer reaches the pane.
  EXPECT_EQ(g_signal_handler_find(first, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &player), 0u);
}

}  // namespace
}  // namespace zentavi
