// A channel picked in the list plays in the player: whichever pane asks for a
// new window, the player goes to the list's status text (the address of the
// link under the pointer, or of the one focused or just activated) and the
// window is refused.
#pragma once

#include "base/controls.h"

namespace zentavi {

Answer onListPaneNewWindow(Controls& controls);
Answer onPlayerNewWindow(Controls& controls);

}  // namespace zentavi
