// The widget that holds a pane's engine. Assistive technology sees it as the
// pane: it carries the pane's name and role, and reports the focus while the
// engine inside has it (the engine's own accessible never does, and the
// page's tree, from another process, keeps its last focused element).
// It can hold a second engine beneath the one shown, drawn and "in sight"
// for its page but covered, so that it can take the pane's place without
// being moved: a moved engine is unrealized, and its page would be hidden
// and shown again.
#pragma once

#include <gtk/gtk.h>

namespace zentavi {

GtkWidget* paneHostNew();
// `engine` fills the host and is the one shown: on top, focusable, and the
// host's one child to assistive technology. It may be the engine beneath.
void paneHostSetEngine(GtkWidget* host, GtkWidget* engine);
// `engine` fills the host beneath the one shown, out of reach of the
// pointer, the keyboard and assistive technology.
void paneHostAddBeneath(GtkWidget* host, GtkWidget* engine);
// The engine inside gained or lost the focus: screen readers follow it
// through this notification.
void paneHostFocusChanged(GtkWidget* host, bool focused);

}  // namespace zentavi
