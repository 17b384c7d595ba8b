/*
 * Tests building, showing and focusing the main window from the viewer's description of its
 * controls, through the WindowTest fixture's build, open and show. A description without bindings
 * checks what building alone does. A description with counting handlers checks that startup events
 * and new-window requests raised during the build reach no handler too early; the requests are
 * raised by a GLib emission hook on every widget's show signal. The X client's Tab keys and a
 * second window check the focus order and how focus comes back. A control with an invalid kind
 * checks that a failed build leaves no window behind.
 */
#include "shell/main_window.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/gui/gui.h"
#include "tests/gui/window_fixture.h"
#include "viewer/window_description.h"

namespace zentavi {
namespace {

using namespace test;

// The viewer's own controls, but no handlers: what building alone does.
constexpr Description kUnbound{kMainWindow.window, kControls, {}};

// Reset before the build and read after it by StartupEventsReachHandlersOnlyOnceBuildingIsDone.
int gStartupCalls = 0;
bool gPanesExisted = false;
Answer countStartup(Controls& main) {
  ++gStartupCalls;
  // Records whether both panes already existed when a startup handler ran.
  gPanesExisted = main.pane(ControlId::ListPane) && main.pane(ControlId::Player);
  // Returning nullopt gives no answer.
  return std::nullopt;
}

using MainWindowTest = WindowTest;

TEST_F(MainWindowTest, BuildsEachControlAtItsDesignRectangle) {
  ASSERT_NO_FATAL_FAILURE(build(kUnbound));
  for (const ControlEntry& e : kControls) {
    EXPECT_EQ(main_->rect(e.id), e.rect) << e.name;
    EXPECT_TRUE(gtk_widget_get_visible(main_->controlWidget(e.id))) << e.name;
  }
  EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(main_->window()))) << "shown before it was asked to be";
  ASSERT_NO_FATAL_FAILURE(show());
  // screenRect reads allocations, which are right only after GTK has laid out the shown window, so
  // the test waits for the player to map and the button to reach its 211-pixel width.
  ASSERT_TRUE(waitPumping([&] { return gtk_widget_get_mapped(main_->controlWidget(ControlId::Player)); }));
  ASSERT_TRUE(
      waitPumping([&] { return screenRect(main_->controlWidget(ControlId::WebsiteButton)).width == 211; }));
  Rect client;
  // Only the left and top of client are filled and used.
  gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(main_->window())), &client.left, &client.top);
  for (const ControlEntry& e : kControls) {
    const Rect onScreen = screenRect(main_->controlWidget(e.id));
    EXPECT_EQ(onScreen,
              (Rect{client.left + e.rect.left, client.top + e.rect.top, e.rect.width, e.rect.height}))
        << e.name;
  }
}

int gNewWindowCalls = 0;
Answer countNewWindow(Controls&) {
  ++gNewWindowCalls;
  // Answering false refuses the window, so a request that reached this handler would leave the
  // engine without a view.
  return false;
}

// A pane's new-window request raised from inside the building, where the
// first engine could raise one: each pane's host is shown while the window
// is still being built.
gboolean raiseNewWindowWhileShown(GSignalInvocationHint*, guint, const GValue* params, gpointer raised) {
  // params[0] holds the widget that show was emitted on.
  auto* widget = GTK_WIDGET(g_value_get_object(&params[0]));
  // Returning TRUE keeps the hook installed for later emissions.
  if (!GTK_IS_CONTAINER(widget)) return TRUE;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* c = children; c != nullptr; c = c->next) {
    if (!WEBKIT_IS_WEB_VIEW(c->data)) continue;
    GtkWidget* opened = nullptr;
    // Raises create with a null navigation action; the widget returned is what the pane hands back
    // to the engine.
    g_signal_emit_by_name(c->data, "create", nullptr, &opened);
    static_cast<std::vector<GtkWidget*>*>(raised)->push_back(opened);
  }
  g_list_free(children);
  return TRUE;
}

TEST_F(MainWindowTest, StartupEventsReachHandlersOnlyOnceBuildingIsDone) {
  static constexpr Binding kCounting[] = {
      {kMainWindowSource, Event::CreationComplete, countStartup},
      {kMainWindowSource, Event::Moved, countStartup},
      {kMainWindowSource, Event::SizeChanged, countStartup},
      {sourceOf(ControlId::ListPane), Event::NewWindow, countNewWindow},
      {sourceOf(ControlId::Player), Event::NewWindow, countNewWindow},
  };
  static constexpr Description kCountingWindow{kMainWindow.window, kControls, kCounting};
  gStartupCalls = 0;
  gNewWindowCalls = 0;
  std::vector<GtkWidget*> raised;
  const guint show = g_signal_lookup("show", GTK_TYPE_WIDGET);
  // The hook sees show on every widget during the build only, and is removed right after.
  const gulong hook = g_signal_add_emission_hook(show, 0, raiseNewWindowWhileShown, &raised, nullptr);
  build(kCountingWindow);
  g_signal_remove_emission_hook(show, hook);
  ASSERT_NE(main_, nullptr);
  // Each of the three bound startup events calls countStartup once.
  EXPECT_EQ(gStartupCalls, 3);
  EXPECT_TRUE(gPanesExisted);
  EXPECT_FALSE(main_->events().suspended());
  ASSERT_EQ(raised.size(), 2u) << "each pane raised a request while it was built";
  EXPECT_EQ(gNewWindowCalls, 0) << "a request raised while building reached a handler";
  // No handler ran, so neither request was cancelled: the engine got views for its windows.
  for (GtkWidget* opened : raised) EXPECT_NE(opened, nullptr);
}

TEST_F(MainWindowTest, FocusStartsInThePlayerAndTabCyclesTheControls) {
  ASSERT_NO_FATAL_FAILURE(open(kUnbound));
  EXPECT_EQ(gtk_window_get_focus(main_->window()), GTK_WIDGET(main_->pane(ControlId::Player)->engine()));
  EXPECT_EQ(main_->focusedControl(), ControlId::Player);
  struct Step {
    std::vector<std::string> modifiers;
    ControlId after;
  };
  // Tab walks Player, ListPane, WebsiteButton and back to Player; Shift+Tab walks the same cycle
  // backwards.
  const Step steps[] = {{{}, ControlId::ListPane},        {{}, ControlId::WebsiteButton},
                        {{}, ControlId::Player},          {{"shift"}, ControlId::WebsiteButton},
                        {{"shift"}, ControlId::ListPane}, {{"shift"}, ControlId::Player}};
  for (const Step& s : steps) {
    guiX().key("Tab", s.modifiers);
    EXPECT_TRUE(waitPumping([&] { return main_->focusedControl() == s.after; }))
        << "expected " << static_cast<int>(s.after);
  }
  // Focus may rest on the player's control widget or inside its engine.
  EXPECT_TRUE(gtk_widget_is_focus(main_->controlWidget(ControlId::Player)) ||
              gtk_widget_has_focus(GTK_WIDGET(main_->pane(ControlId::Player)->engine())));
}

TEST_F(MainWindowTest, FocusComesBackAfterTheWindowIsActivatedAgain) {
  ASSERT_NO_FATAL_FAILURE(open(kUnbound));
  main_->focusControl(ControlId::WebsiteButton);
  // A second top-level window takes the activation and is destroyed before the main window is
  // presented again.
  GtkWidget* other = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_widget_show(other);
  gtk_window_present(GTK_WINDOW(other));
  ASSERT_TRUE(waitPumping([&] { return gtk_window_is_active(GTK_WINDOW(other)); }));
  gtk_widget_destroy(other);
  gtk_window_present(main_->window());
  ASSERT_TRUE(waitPumping([&] { return gtk_window_is_active(main_->window()); }));
  EXPECT_EQ(main_->focusedControl(), ControlId::WebsiteButton);
}

TEST_F(MainWindowTest, AControlThatCannotBeCreatedFailsTheBuild) {
  auto broken = kControls;
  // 99 names no ControlKind, so creating the second control fails.
  broken[1].kind = static_cast<ControlKind>(99);
  const Description description{kMainWindow.window, broken, {}};
  const guint before = toplevels();
  EXPECT_EQ(MainWindow::build(description), nullptr);
  // Counted before the build, so any window the failed build leaves behind raises the count.
  EXPECT_EQ(toplevels(), before) << "the half-built window was left behind";
}

}  // namespace
}  // namespace zentavi
