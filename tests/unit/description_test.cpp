/*
 * Checks the main window's description: that a list of bindings gives each source and event pair
 * one handler at most, that its three controls carry the expected names and addresses, that
 * geometry is clamped, and that text zoom steps rise in order.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "panes/engine.h"
#include "viewer/window_description.h"

namespace zentavi {
namespace {

// Only this handler's address is compared, so what it returns doesn't matter.
Answer someHandler(Controls&) { return false; }

// Looks up a control by id in kMainWindow and throws out_of_range when none matches, so a missing
// control fails the test instead of returning nothing.
const ControlEntry& entry(ControlId id) {
  for (const ControlEntry& e : kMainWindow.controls)
    if (e.id == id) return e;
  throw std::out_of_range("no such control");
}

TEST(Description, AnEventHasAtMostOneHandler) {
  // The same event from two different sources plus a window-level event gives three distinct
  // pairs, so it is allowed.
  const Binding one[] = {{sourceOf(ControlId::ListPane), Event::NewWindow, someHandler},
                         {sourceOf(ControlId::Player), Event::NewWindow, someHandler},
                         {kMainWindowSource, Event::SizeChanged, someHandler}};
  EXPECT_TRUE(atMostOneHandlerPerEvent(one));
  // The same source and event listed twice is refused, even with the very same handler.
  const Binding twice[] = {{sourceOf(ControlId::ListPane), Event::NewWindow, someHandler},
                           {sourceOf(ControlId::ListPane), Event::NewWindow, someHandler}};
  EXPECT_FALSE(atMostOneHandlerPerEvent(twice));
  EXPECT_EQ(handlerFor(one, sourceOf(ControlId::Player), Event::NewWindow), someHandler);
  // No binding matches this pair, so handlerFor gives null.
  EXPECT_EQ(handlerFor(one, sourceOf(ControlId::WebsiteButton), Event::Click), nullptr);
}

TEST(Description, ControlsByName) {
  ASSERT_EQ(kMainWindow.controls.size(), 3u);
  EXPECT_EQ(entry(ControlId::WebsiteButton).name, "按钮1");
  EXPECT_EQ(entry(ControlId::ListPane).name, "表单");
  EXPECT_EQ(entry(ControlId::Player).name, "播放器");
  EXPECT_EQ(entry(ControlId::ListPane).view.address, kChannelListUrl);
  EXPECT_TRUE(entry(ControlId::Player).view.address.empty());
}

TEST(Description, GeometryIsClampedToTheToolkitsRange) {
  // Each field is clamped on its own: -40000 becomes -32627, 40000 and 99999 become 32627, and a
  // negative width of -5 becomes 0.
  EXPECT_EQ(clampRect({-40000, 40000, -5, 99999}), (Rect{-32627, 32627, 0, 32627}));
  // Values already in range, including a negative left of -60, pass through unchanged.
  EXPECT_EQ(clampRect({-60, 0, 210, 0}), (Rect{-60, 0, 210, 0}));
}

TEST(HtmlViewSettings, TextSizes) {
  EXPECT_DOUBLE_EQ(textZoomFactor(2), 1.0);
  EXPECT_LT(textZoomFactor(0), textZoomFactor(1));
  EXPECT_LT(textZoomFactor(3), textZoomFactor(4));
  // Index 2 is the neutral size, and indexes above 4 give the same factor as 4.
  EXPECT_DOUBLE_EQ(textZoomFactor(9), textZoomFactor(4));
}

}  // namespace
}  // namespace zentavi
