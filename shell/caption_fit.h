// A push button's caption kept whole on one line inside the button: when the
// desktop's font would make it wider or taller than the button, the caption
// is drawn at the largest smaller size that fits, measured with Pango.
#pragma once

#include <gtk/gtk.h>

#include <functional>

#include "base/controls.h"

namespace zentavi {

// The largest font size, from `largest` down to `smallest` in steps of
// `step` (any one unit), whose measured extent fits `box`; `smallest` when
// none does.
int largestFittingSize(int largest, int smallest, int step, const std::function<Size(int)>& measure,
                       Size box);

// Keeps `button`'s label on one line and fitted to the button whenever the
// button is allocated or the label's style (the desktop's font) changes.
// The handlers keep no state and go with the button.
void fitCaptionToButton(GtkWidget* button);

}  // namespace zentavi
