// The layout rule on the real window: before it is first shown, and after
// every size change.
#include "shell/layout.h"

#include <gtest/gtest.h>

#include "shell/main_window.h"
#include "tests/gui/gui.h"
#include "tests/gui/window_fixture.h"
#include "viewer/window_description.h"

namespace zentavi {
namespace {

using namespace test;

// The website button keeps this rectangle at every window size.
constexpr Rect kButton{796, 0, 211, 24};

int gGtkWarnings = 0;
// Every Gtk warning or critical fails the running test with its message and adds to the count
// checked at the end of EverySizeChangeKeepsTheSplit.
void countWarning(const gchar*, GLogLevelFlags, const gchar* message, gpointer) {
  ++gGtkWarnings;
  ADD_FAILURE() << "GTK: " << message;
}

class LayoutTest : public WindowTest {
 protected:
  void SetUp() override {
    // Installed before build so that warnings raised while building are caught; removed after the
    // base TearDown so that destroying the window is covered too.
    handler_ =
        g_log_set_handler("Gtk", static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL),
                          countWarning, nullptr);
    build(kMainWindow);
  }
  void TearDown() override {
    WindowTest::TearDown();
    g_log_remove_handler("Gtk", handler_);
  }
  void expectLayout(int width, int height) {
    // The player gets the width minus the list's 210 pixels, clamped at 0: 1013 gives 803, while
    // 150 gives 0 and puts the list at -60.
    EXPECT_EQ(main_->rect(ControlId::Player), (Rect{0, 0, std::max(width - 210, 0), height}));
    EXPECT_EQ(main_->rect(ControlId::ListPane), (Rect{width - 210, 0, 210, height}));
    EXPECT_EQ(main_->rect(ControlId::WebsiteButton), kButton);
  }
  // Where a control really is, relative to the client area.
  Rect allocated(ControlId id) {
    GtkWidget* w = main_->controlWidget(id);
    Rect r = screenRect(w);
    int x = 0, y = 0;
    // Subtracting the client area's screen origin from the control's screen rectangle gives its
    // position within the client area.
    gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(main_->window())), &x, &y);
    return {r.left - x, r.top - y, r.width, r.height};
  }
  guint handler_ = 0;
};

TEST_F(LayoutTest, TheFirstPictureAlreadyHasTheLayout) {
  EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(main_->window())));
  expectLayout(1013, 626);
  ASSERT_NO_FATAL_FAILURE(show());
  // The allocation exists only after the window is shown; 803 is 1013 - 210.
  ASSERT_TRUE(waitPumping([&] { return allocated(ControlId::ListPane).left == 803; }));
  EXPECT_EQ(allocated(ControlId::Player), (Rect{0, 0, 803, 626}));
  EXPECT_EQ(allocated(ControlId::ListPane), (Rect{803, 0, 210, 626}));
}

TEST_F(LayoutTest, EverySizeChangeKeepsTheSplit) {
  ASSERT_NO_FATAL_FAILURE(show());
  struct Size {
    int width, height;
  };
  // Includes widths at and below 210 to reach the clamp, and ends at the design size.
  for (const Size s :
       {Size{1000, 580}, Size{210, 300}, Size{150, 200}, Size{1500, 900}, Size{400, 100}, Size{1013, 626}}) {
    gtk_window_resize(main_->window(), s.width, s.height);
    // The rule runs when the desktop reports the new size.
    ASSERT_TRUE(waitPumping([&] {
      return main_->rect(ControlId::ListPane) == Rect{s.width - 210, 0, 210, s.height};
    })) << s.width
        << "x" << s.height << " never laid out";
    EXPECT_EQ(main_->clientSize().width, s.width);
    EXPECT_EQ(main_->clientSize().height, s.height);
    expectLayout(s.width, s.height);
    const Rect list = main_->rect(ControlId::ListPane);
    // The model rectangle changes on the size report, and the GTK allocation can follow later, so
    // the test waits for its height.
    ASSERT_TRUE(waitPumping([&] { return allocated(ControlId::ListPane).height == s.height; }));
    EXPECT_EQ(allocated(ControlId::ListPane), list) << s.width;
    // At 210 or less the player's model width is 0, so its allocation is not compared.
    if (s.width > 210) {
      EXPECT_EQ(allocated(ControlId::Player), main_->rect(ControlId::Player)) << s.width;
    }
    EXPECT_EQ(allocated(ControlId::WebsiteButton), kButton) << s.width;
  }
  EXPECT_EQ(gGtkWarnings, 0);
}

TEST_F(LayoutTest, TheWindowCanShrinkBelowItsControls) {
  GtkRequisition minimum;
  gtk_widget_get_preferred_size(GTK_WIDGET(main_->window()), &minimum, nullptr);
  // At most 1 pixel, so the window can shrink to sizes such as 150x200 and 400x100.
  EXPECT_LE(minimum.width, 1);
  EXPECT_LE(minimum.height, 1);
}

}  // namespace
}  // namespace zentavi
