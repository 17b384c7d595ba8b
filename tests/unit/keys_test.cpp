/*
 * Checks keyActionFor, which maps a GDK key value and a modifier mask to an action only when the
 * modifiers are exactly the ones that action takes. Its third argument lets the window keep Esc
 * from closing it.
 */
#include "shell/keys.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

namespace zentavi {
namespace {

TEST(Keys, MatchOnlyWithExactlyTheirModifiers) {
  struct Case {
    unsigned keyval;
    unsigned modifiers;
    KeyAction action;
  };
  // GDK reports Shift+Tab as ISO_Left_Tab. Both that and plain Tab with Shift mean FocusPrevious,
  // and any further modifier, such as Control, gives None.
  const Case cases[] = {
      {GDK_KEY_Escape, kNoModifier, KeyAction::Close},
      {GDK_KEY_Escape, kControl, KeyAction::None},
      {GDK_KEY_Escape, kShift, KeyAction::None},
      {GDK_KEY_Escape, kAlt, KeyAction::None},
      {GDK_KEY_Tab, kNoModifier, KeyAction::FocusNext},
      {GDK_KEY_ISO_Left_Tab, kShift, KeyAction::FocusPrevious},
      {GDK_KEY_Tab, kShift, KeyAction::FocusPrevious},
      {GDK_KEY_Tab, kControl, KeyAction::None},
      {GDK_KEY_ISO_Left_Tab, kShift | kControl, KeyAction::None},
      {GDK_KEY_Tab, kAlt, KeyAction::None},
      {GDK_KEY_Return, kNoModifier, KeyAction::None},
      {GDK_KEY_F1, kNoModifier, KeyAction::None},
      {GDK_KEY_Left, kAlt, KeyAction::Back},
      {GDK_KEY_Back, kNoModifier, KeyAction::Back},
      {GDK_KEY_Right, kAlt, KeyAction::Forward},
      {GDK_KEY_Forward, kNoModifier, KeyAction::Forward},
      // The arrow keys alone move among the list's channels.
      {GDK_KEY_Left, kNoModifier, KeyAction::None},
      {GDK_KEY_Right, kNoModifier, KeyAction::None},
      {GDK_KEY_Left, kAlt | kShift, KeyAction::None},
      {GDK_KEY_Left, kControl, KeyAction::None},
  };
  // Every case here passes true, so Esc may close the window.
  for (const Case& c : cases)
    EXPECT_EQ(keyActionFor(c.keyval, c.modifiers, true), c.action) << c.keyval << " " << c.modifiers;
}

TEST(Keys, EscLeavesTheWindowOpenWhenTheWindowSaysSo) {
  // With false, Esc does nothing, while other keys keep their actions.
  EXPECT_EQ(keyActionFor(GDK_KEY_Escape, kNoModifier, false), KeyAction::None);
  EXPECT_EQ(keyActionFor(GDK_KEY_Tab, kNoModifier, false), KeyAction::FocusNext);
}

}  // namespace
}  // namespace zentavi
