// The widget that holds a pane's engine. Assistive technology sees it as the
// pane: it carries the pane's name and role, and reports the focus while the
// engine inside has it (the engine's own accessible never does, and the
// page's tree, from another process, keeps its last focused element).
#pragma once

#include <gtk/gtk.h>

namespace zentavi {

// A vertical box for one engine.
GtkWidget* paneHostNew();
// `engine` is packed to fill the host; the engine it held must be taken out
// first.
void paneHostSetEngine(GtkWidget* host, GtkWidget* engine);
// The engine inside gained or lost the focus: screen readers follow it
// through this notification.
void paneHostFocusChanged(GtkWidget* host, bool focused);

}  // namespace zentavi
