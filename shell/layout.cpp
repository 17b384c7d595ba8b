/*
 * Places the two panes from the client width on each resize: the player spans from the left edge
 * to the split, and the list starts at the split.
 */
#include "shell/layout.h"

#include <cstdint>

namespace zentavi {

// Through a double and a truncating conversion, keeping the low 32 bits: for
// whole-pixel widths this is exactly clientWidth - 210.
int splitPosition(int clientWidth) {
  // A client 800 pixels wide gives 800 − 210 = 590; one 150 wide gives −60.
  const double split = static_cast<double>(clientWidth) - kListPaneWidth;
  const auto wide = static_cast<std::int64_t>(split);
  // For any value that fits an int the chain of conversions gives the value unchanged.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}

namespace {

void setLeft(Controls& controls, ControlId id, int left) {
  Rect r = controls.rect(id);
  r.left = left;
  controls.setRect(id, r);
}

void setWidth(Controls& controls, ControlId id, int width) {
  Rect r = controls.rect(id);
  r.width = width;
  controls.setRect(id, r);
}

void setHeight(Controls& controls, ControlId id, int height) {
  Rect r = controls.rect(id);
  r.height = height;
  controls.setRect(id, r);
}

}  // namespace

Answer onResize(Controls& controls) {
  // Each step reads the client size again rather than reusing one reading, and nullopt leaves the
  // event with no answer.
  setWidth(controls, ControlId::Player, splitPosition(controls.clientSize().width));
  setHeight(controls, ControlId::Player, controls.clientSize().height);
  setHeight(controls, ControlId::ListPane, controls.clientSize().height);
  setLeft(controls, ControlId::ListPane, splitPosition(controls.clientSize().width));
  return std::nullopt;
}

}  // namespace zentavi
