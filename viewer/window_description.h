// The viewer's main window: its settings, its three controls and the handlers
// bound to their events, as one constant table.
#pragma once

#include <array>

#include "base/description.h"
#include "base/texts.h"
#include "link/website.h"
#include "panes/channel_selection.h"
#include "shell/layout.h"

namespace zentavi {

// The three names label the controls in kControls below. They are kept as separate constants so
// that each entry refers to its name rather than repeating the string.
inline constexpr std::string_view kWebsiteButtonName = "按钮1";
inline constexpr std::string_view kListPaneName = "表单";
inline constexpr std::string_view kPlayerName = "播放器";

// Each entry fills only the part that matches its kind: the push button leaves view empty, and the
// two HTML views leave button empty. The channel list starts at kChannelListUrl and reconnects.
// The player has no starting address, autoplays, goes fullscreen, keeps no history and prepares
// picks. Every tabOrder is 0.
inline constexpr std::array kControls{
    ControlEntry{.id = ControlId::WebsiteButton,
                 .name = kWebsiteButtonName,
                 .kind = ControlKind::PushButton,
                 .rect = {796, 0, 211, 24},
                 .flags = {.visible = true, .disabled = false, .tabStop = true},
                 .tabOrder = 0,
                 .view = {},
                 .button = {.caption = kWebsiteButtonCaption}},
    ControlEntry{.id = ControlId::ListPane,
                 .name = kListPaneName,
                 .kind = ControlKind::HtmlView,
                 .rect = {808, 0, 210, 600},
                 .flags = {.visible = true, .disabled = false, .tabStop = true},
                 .tabOrder = 0,
                 .view = {.textSize = 2,
                          .offline = false,
                          .silent = false,
                          .address = kChannelListUrl,
                          .fullscreen = false,
                          .reconnects = true,
                          .autoplay = false,
                          .keyboardLinks = true,
                          .history = true,
                          .preparesPicks = false,
                          .accessibleName = kChannelListAccessibleName,
                          .role = PaneRole::ChannelList},
                 .button = {}},
    ControlEntry{.id = ControlId::Player,
                 .name = kPlayerName,
                 .kind = ControlKind::HtmlView,
                 .rect = {0, 0, 800, 600},
                 .flags = {.visible = true, .disabled = false, .tabStop = true},
                 .tabOrder = 0,
                 .view = {.textSize = 2,
                          .offline = false,
                          .silent = false,
                          .address = {},
                          .fullscreen = true,
                          .reconnects = false,
                          .autoplay = true,
                          .keyboardLinks = false,
                          .history = false,
                          .preparesPicks = true,
                          .accessibleName = kPlayerAccessibleName,
                          .role = PaneRole::Player},
                 .button = {}},
};

// Each binding ties a source and an event to a handler. The window is the source of SizeChanged,
// and sourceOf turns a ControlId into the source for that control.
inline constexpr std::array kBindings{
    Binding{kMainWindowSource, Event::SizeChanged, &onResize},
    Binding{sourceOf(ControlId::WebsiteButton), Event::Click, &onWebsiteClick},
    Binding{sourceOf(ControlId::ListPane), Event::NewWindow, &onListPaneNewWindow},
    Binding{sourceOf(ControlId::Player), Event::NewWindow, &onPlayerNewWindow},
};
// This check runs at compile time, so a bindings table that fails it does not build.
static_assert(atMostOneHandlerPerEvent(kBindings));

// The window's outer size is 1013 by 626, and Esc closes it. The description holds both constant
// arrays, and main passes it to runApplication.
inline constexpr Description kMainWindow{
    .window = {.caption = kWindowCaption, .outerWidth = 1013, .outerHeight = 626, .escCloses = true},
    .controls = kControls,
    .bindings = kBindings,
};

}  // namespace zentavi
