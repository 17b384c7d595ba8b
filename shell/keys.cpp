/*
 * Turns a key press into one of the main window's own actions by scanning a fixed table; the first
 * row whose key value and exact modifier set both match decides the result.
 */
#include "shell/keys.h"

#include <gdk/gdkkeysyms.h>

#include <array>

namespace zentavi {
namespace {

struct KeyRow {
  unsigned keyval;
  unsigned modifiers;
  KeyAction action;
};

// X reports Shift+Tab as ISO_Left_Tab with Shift held.
constexpr std::array kKeys{
    KeyRow{GDK_KEY_Escape, kNoModifier, KeyAction::Close},
    KeyRow{GDK_KEY_Tab, kNoModifier, KeyAction::FocusNext},
    KeyRow{GDK_KEY_KP_Tab, kNoModifier, KeyAction::FocusNext},
    KeyRow{GDK_KEY_Tab, kShift, KeyAction::FocusPrevious},
    KeyRow{GDK_KEY_KP_Tab, kShift, KeyAction::FocusPrevious},
    KeyRow{GDK_KEY_ISO_Left_Tab, kShift, KeyAction::FocusPrevious},
    KeyRow{GDK_KEY_Left, kAlt, KeyAction::Back},
    KeyRow{GDK_KEY_KP_Left, kAlt, KeyAction::Back},
    KeyRow{GDK_KEY_Back, kNoModifier, KeyAction::Back},
    KeyRow{GDK_KEY_Right, kAlt, KeyAction::Forward},
    KeyRow{GDK_KEY_KP_Right, kAlt, KeyAction::Forward},
    KeyRow{GDK_KEY_Forward, kNoModifier, KeyAction::Forward},
};

}  // namespace

KeyAction keyActionFor(unsigned keyval, unsigned modifiers, bool escCloses) {
  for (const KeyRow& row : kKeys) {
    if (row.keyval != keyval || row.modifiers != modifiers) continue;
    // Esc still matches its row but yields None when the window does not close on it, so the press
    // goes on to the focused control.
    if (row.action == KeyAction::Close && !escCloses) return KeyAction::None;
    return row.action;
  }
  return KeyAction::None;
}

}  // namespace zentavi
