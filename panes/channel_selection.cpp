#include "panes/channel_selection.h"

#include <string>

#include "panes/addresses.h"

namespace zentavi {
namespace {

// Both panes' requests are answered alike, and both read the list's status
// text: a pop-up of the player's page is no channel of the list. The navigate
// happens here, before the answer: deferring it would let a page that opens
// windows in a loop run ahead of it.
Answer sendPlayerToListStatus(Controls& controls) {
  Pane* list = controls.pane(ControlId::ListPane);
  Pane* player = controls.pane(ControlId::Player);
  if (list == nullptr || player == nullptr) return false;
  const std::string text = list->statusText().value_or(std::string());
  if (mayOpenInPlayer(text)) player->navigate(text);
  return false;
}

}  // namespace

Answer onListPaneNewWindow(Controls& controls) { return sendPlayerToListStatus(controls); }
Answer onPlayerNewWindow(Controls& controls) { return sendPlayerToListStatus(controls); }

}  // namespace zentavi
