// A channel the pointer rests on is loaded ahead, out of sight and muted;
// picking it shows that very page, and picking another loads the other.
#include <gtest/gtest.h>

#include <string>

#include "panes/channel_preparer.h"
#include "shell/main_window.h"
#include "tests/gui/gui.h"
#include "tests/gui/window_fixture.h"
#include "tests/service/pages.h"
#include "viewer/window_description.h"

namespace zentavi {
namespace {

using namespace test;

// Three channel links, 100 px each, opening in a new window.
constexpr const char* kList =
    "<html><body style='margin:0'>"
    "<a href='http://live.zentavi.example/play.asp?id=4' target='_blank' "
    "style='display:block;height:100px'>4</a>"
    "<a href='http://live.zentavi.example/play.asp?id=5' target='_blank' "
    "style='display:block;height:100px'>5</a>"
    "<a href='http://live.zentavi.example/play.asp?id=6' target='_blank' "
    "style='display:block;height:100px'>6</a>"
    "</body></html>";

WebKitWebView* hiddenView(HtmlView& player);

class PreparedPickTest : public WindowTest {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(openWithList(kList)); }
  WebKitWebView* player() { return main_->pane(ControlId::Player)->engine(); }
  static std::string uri(WebKitWebView* view) {
    const char* u = webkit_web_view_get_uri(view);
    return u ? u : "";
  }
  static std::string channel(int id) {
    return "http://live.zentavi.example/play.asp?id=" + std::to_string(id);
  }
  std::size_t requests(int id) {
    return guiService().requestsFor("play.asp?id=" + std::to_string(id)).size();
  }
  // Rests the pointer on link `n` (0 first) until the list's status text names it.
  void restOn(int n) {
    const Rect list = screenRect(main_->controlWidget(ControlId::ListPane));
    HtmlView& pane = *main_->pane(ControlId::ListPane);
    ASSERT_TRUE(hoverUntil(list.left + 50, list.top + 50 + 100 * n,
                           [&] { return pane.statusText() == channel(4 + n); }));
  }
  // Rests on link `n` until its channel has loaded out of sight; returns the
  // view it loaded in, nullptr when it did not.
  WebKitWebView* preparedOn(int n) {
    restOn(n);
    const std::string ready = "channel-ready&id=" + std::to_string(4 + n);
    if (!waitPumping([&] { return !guiService().requestsFor(ready).empty(); })) return nullptr;
    return hiddenView(*main_->pane(ControlId::Player));
  }
  void click(int n) {
    const Rect list = screenRect(main_->controlWidget(ControlId::ListPane));
    guiX().click(list.left + 50, list.top + 50 + 100 * n);
  }
};

TEST_F(PreparedPickTest, ARestedOnChannelIsLoadedAheadAndThePickShowsThatPage) {
  WebKitWebView* before = player();
  ASSERT_NO_FATAL_FAILURE(restOn(0));
  // Asked for before any click, by a view that is not the player's, and
  // there before the click: a page still on its way is not taken.
  ASSERT_TRUE(waitPumping([&] { return requests(4) == 1; }));
  ASSERT_TRUE(waitPumping([&] { return !guiService().requestsFor("channel-ready&id=4").empty(); }));
  EXPECT_EQ(player(), before);
  EXPECT_EQ(uri(before), "about:blank");
  click(0);
  ASSERT_TRUE(waitPumping([&] { return player() != before; }));
  EXPECT_EQ(uri(player()), channel(4));
  EXPECT_FALSE(webkit_web_view_get_is_muted(player())) << "the picked channel is heard";
  EXPECT_EQ(gtk_widget_get_parent(GTK_WIDGET(player())), main_->pane(ControlId::Player)->host());
  EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(player())));
  EXPECT_EQ(requests(4), 1u) << "the page was asked for again";
}

// The one view kept out of sight in the player's host, if any: the spare or
// the prepared channel.
WebKitWebView* hiddenView(HtmlView& player) {
  GList* children = gtk_container_get_children(GTK_CONTAINER(player.host()));
  WebKitWebView* hidden = nullptr;
  int others = 0;
  for (GList* c = children; c != nullptr; c = c->next) {
    if (c->data == player.engine()) continue;
    hidden = WEBKIT_WEB_VIEW(c->data);
    ++others;
  }
  g_list_free(children);
  return others == 1 ? hidden : nullptr;
}

// A new sandboxed process starts slower than a short rest lasts: once the
// user starts choosing, a view with its process running waits out of sight,
// and the rest's channel loads in it.
TEST_F(PreparedPickTest, AChoosingUsersRestLoadsInAViewWhoseProcessAlreadyRuns) {
  HtmlView& pane = *main_->pane(ControlId::Player);
  EXPECT_EQ(hiddenView(pane), nullptr) << "a spare before the user did anything";
  ASSERT_NO_FATAL_FAILURE(restOn(1));
  click(1);  // before the rest prepared it: the player loads it
  ASSERT_TRUE(waitPumping([&] { return uri(player()) == channel(5); }));
  WebKitWebView* spare = nullptr;
  ASSERT_TRUE(waitPumping([&] {
    spare = hiddenView(pane);
    return spare != nullptr && uri(spare) == "about:blank" && !webkit_web_view_is_loading(spare);
  })) << "no spare was made";
  ASSERT_NO_FATAL_FAILURE(restOn(0));
  ASSERT_TRUE(waitPumping([&] { return requests(4) == 1; }));
  EXPECT_EQ(hiddenView(pane), spare) << "the channel was prepared in a new view";
  ASSERT_TRUE(waitPumping([&] { return !guiService().requestsFor("channel-ready&id=4").empty(); }));
  click(0);
  ASSERT_TRUE(waitPumping([&] { return player() == spare; }));
  EXPECT_EQ(uri(player()), channel(4));
}

// Out of sight, but not slowed: the player script of a prepared channel must
// get as far as it can before the pick, and it works on timers.
TEST_F(PreparedPickTest, APreparedPageIsHiddenButItsTimersRunAtFullSpeed) {
  WebKitWebView* prepared = preparedOn(0);
  ASSERT_NE(prepared, nullptr);
  EXPECT_EQ(evaluate(prepared, "document.visibilityState"), "hidden");
  evaluate(prepared, "window.ticks=0;setInterval(function(){ticks++},10);0");
  // A hidden page's timers would fire once a second.
  EXPECT_TRUE(waitPumping([&] { return std::stoi("0" + evaluate(prepared, "ticks")) >= 20; }, 5s));
}

// The user sees the channel playing, not the one loaded ahead, until the
// pick; then the picked one at once.
TEST_F(PreparedPickTest, APreparedPageIsCoveredUntilItsPick) {
  const Colour blank{255, 255, 255}, channelColour = colourFromHex(kChannelColour);
  const Rect pane = screenRect(main_->controlWidget(ControlId::Player));
  const int x = pane.left + pane.width - 20, y = pane.top + pane.height - 20;
  ASSERT_TRUE(waitPumping([&] { return guiX().pixel(x, y).near(blank); }));
  WebKitWebView* prepared = preparedOn(0);
  ASSERT_NE(prepared, nullptr);
  // Long enough for a page on screen to have been drawn many times over:
  // its timers run at full speed ahead of the pick.
  evaluate(prepared, "window.ticks=0;setInterval(function(){ticks++},10);0");
  bool covered = true;
  EXPECT_TRUE(waitPumping([&] {
    covered = covered && guiX().pixel(x, y).near(blank);
    return std::stoi("0" + evaluate(prepared, "ticks")) >= 30;
  }));
  EXPECT_TRUE(covered) << "the prepared channel showed before its pick";
  click(0);
  EXPECT_TRUE(waitPumping([&] { return guiX().pixel(x, y).near(channelColour); }));
}

// Resting on a second channel unloads the first in the same process.
TEST_F(PreparedPickTest, ARestOnAnotherChannelLoadsItWhereThePreviousWasPrepared) {
  WebKitWebView* prepared = preparedOn(0);
  ASSERT_NE(prepared, nullptr);
  WebKitWebView* next = preparedOn(2);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next, prepared) << "one view out of sight, the same";
  click(2);
  ASSERT_TRUE(waitPumping([&] { return player() == prepared; }));
  EXPECT_EQ(uri(player()), channel(6)) << "the pick shows what it picked, not what was prepared first";
}

// The pick is the list's status text, never the guess.
TEST_F(PreparedPickTest, RestingOnOneChannelAndPickingAnotherPlaysTheOther) {
  ASSERT_NO_FATAL_FAILURE(restOn(0));
  ASSERT_TRUE(waitPumping([&] { return requests(4) == 1; }));
  ASSERT_NO_FATAL_FAILURE(restOn(2));
  click(2);  // sooner than the rest that would prepare it
  ASSERT_TRUE(waitPumping([&] { return uri(player()) == channel(6); }));
  EXPECT_TRUE(waitPumping([&] { return requests(6) >= 1; }));
  // Only one channel is ever on screen: the player's host shows one view.
  GList* children = gtk_container_get_children(GTK_CONTAINER(main_->pane(ControlId::Player)->host()));
  int shown = 0;
  for (GList* c = children; c != nullptr; c = c->next)
    shown += gtk_widget_get_visible(GTK_WIDGET(c->data)) ? 1 : 0;
  g_list_free(children);
  EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace zentavi
