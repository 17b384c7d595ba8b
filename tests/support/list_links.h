// Where the channel links of the test lists are (the service's built-in list
// and the demo's): block links 60 px apart in one column, the first 30 px
// below the top of the list page. Screen coordinates.
#pragma once

#include <chrono>
#include <functional>

#include "base/geometry.h"
#include "tests/support/wait.h"

namespace zentavi::test {

struct ListLinks {
  static constexpr int kPitch = 60;
  static constexpr int kTop = 30;  // the list page's space above its first link

  int x = 0;       // a column through every link
  int firstY = 0;  // the middle of the first link
  int offY = 0;    // a point of the list on none of its links

  int y(int n) const { return firstY + (n - 1) * kPitch; }

  // In the viewer's list pane, the 210 px at the right of `client`.
  static ListLinks inViewer(const Rect& client) {
    // Below the demo's six links, the longest list.
    constexpr int kBelowTheLinks = 560;
    return {client.left + client.width - 100, client.top + kTop + kPitch / 2, client.top + kBelowTheLinks};
  }
  // Under a browser's own bars, where the first link's top edge was found at
  // `top`; off the links is the list page's space above them (below them
  // may be more links, or the browser's window ends first).
  static ListLinks fromFirstLinkTop(int x, int top) {
    const int first = top + kPitch / 2;
    return {x, first, top - kTop / 2};
  }
};

// Moves the pointer to (x, y) through `move` until `seen()` tells the list
// page saw it there, `tries` times at most. The engine folds quick pointer
// moves together, so each move waits up to `each` for the page; a one-pixel
// wiggle makes the next move a real one.
inline bool pointUntilSeen(int x, int y, const std::function<void(int, int)>& move,
                           const std::function<bool()>& seen, std::chrono::milliseconds each, int tries) {
  for (int i = 0; i < tries; ++i) {
    move(x + i % 2, y);
    if (waitUntil(seen, each)) return true;
  }
  return false;
}

}  // namespace zentavi::test
