// The shape of a main window's description: its settings, one row per control
// and one row per event binding. The description itself is constant data
// (viewer/window_description.h); the builder takes it as a parameter.
#pragma once

#include <span>
#include <string_view>

#include "base/events.h"
#include "base/geometry.h"

namespace zentavi {

enum class ControlKind { PushButton, HtmlView };

struct ControlFlags {
  bool visible = true;
  bool disabled = false;
  bool tabStop = true;
};

// What a pane holds, as assistive technology is told.
enum class PaneRole { Page, ChannelList, Player };

struct HtmlViewSettings {
  int textSize = 2;  // 0 (smallest) to 4 (largest)
  bool offline = false;
  bool silent = false;
  std::string_view address;         // loaded at creation; empty: none
  bool fullscreen = false;          // its page may show a video over the whole screen
  bool reconnects = false;          // an unreachable page gets a page of ours, and is tried again
  bool autoplay = false;            // its media may start with sound without a click in it
  bool keyboardLinks = false;       // arrow keys move among its links, and a focused one is its status text
  bool history = false;             // Alt+Left/Right and the mouse's back and forward buttons move in it
  bool preparesPicks = false;       // the channel the list is about to pick is loaded ahead, out of sight
  std::string_view accessibleName;  // what a screen reader calls it; empty: the toolkit's default
  PaneRole role = PaneRole::Page;
};

struct PushButtonSettings {
  std::string_view caption;
};

struct ControlEntry {
  ControlId id;
  std::string_view name;
  ControlKind kind;
  Rect rect;
  ControlFlags flags;
  int tabOrder = 0;
  HtmlViewSettings view{};
  PushButtonSettings button{};
};

struct Binding {
  EventSource source;
  Event event;
  Handler handler;
};

struct WindowSettings {
  std::string_view caption;
  int outerWidth;
  int outerHeight;
  bool escCloses;
};

struct Description {
  WindowSettings window;
  std::span<const ControlEntry> controls;  // first entry is on top
  std::span<const Binding> bindings;
};

// An event has at most one handler: no two rows bind the same source and event.
constexpr bool atMostOneHandlerPerEvent(std::span<const Binding> bindings) {
  for (std::size_t i = 0; i < bindings.size(); ++i)
    for (std::size_t j = i + 1; j < bindings.size(); ++j)
      if (bindings[i].source == bindings[j].source && bindings[i].event == bindings[j].event) return false;
  return true;
}

// The handler bound to an event of a source, or nullptr.
constexpr Handler handlerFor(std::span<const Binding> bindings, EventSource source, Event event) {
  for (const Binding& b : bindings)
    if (b.source == source && b.event == event) return b.handler;
  return nullptr;
}

}  // namespace zentavi
