// The widget that holds a pane's engine. Assistive technology sees it as the
// pane: it carries the pane's name and role, and reports the focus while the
// engine inside has it (the engine's own accessible never does, and the
// page's tree, from another process, keeps its last focused element).
#pragma once

#include <gtk/gtk.h>

namespace zentavi {

// A vertical box for one engine; add the engine with paneHostSetEngine().
GtkWidget* paneHostNew();
// `engine` is packed to fill the host; its focus becomes the host's.
void paneHostSetEngine(GtkWidget* host, GtkWidget* engine);

}  // namespace zentavi
