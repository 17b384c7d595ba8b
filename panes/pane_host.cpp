#include "panes/pane_host.h"

#include <gtk/gtk-a11y.h>

namespace zentavi {
namespace {

struct PaneHost {
  GtkBox parent;
};
struct PaneHostClass {
  GtkBoxClass parent;
};
struct PaneHostAccessible {
  GtkContainerAccessible parent;
};
struct PaneHostAccessibleClass {
  GtkContainerAccessibleClass parent;
};

G_DEFINE_TYPE(PaneHost, pane_host, GTK_TYPE_BOX)
G_DEFINE_TYPE(PaneHostAccessible, pane_host_accessible, GTK_TYPE_CONTAINER_ACCESSIBLE)

// The host's one child is its engine; the host has the focus while it does.
bool engineHasFocus(GtkWidget* host) {
  GList* children = gtk_container_get_children(GTK_CONTAINER(host));
  const bool focused = children != nullptr && gtk_widget_has_focus(GTK_WIDGET(children->data));
  g_list_free(children);
  return focused;
}

AtkStateSet* paneHostAccessibleRefStateSet(AtkObject* accessible) {
  AtkStateSet* states = ATK_OBJECT_CLASS(pane_host_accessible_parent_class)->ref_state_set(accessible);
  GtkWidget* host = gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible));
  if (host == nullptr) return states;
  atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
  if (engineHasFocus(host)) atk_state_set_add_state(states, ATK_STATE_FOCUSED);
  return states;
}

void pane_host_accessible_class_init(PaneHostAccessibleClass* klass) {
  ATK_OBJECT_CLASS(klass)->ref_state_set = paneHostAccessibleRefStateSet;
}
void pane_host_accessible_init(PaneHostAccessible*) {}

void pane_host_class_init(PaneHostClass* klass) {
  gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), pane_host_accessible_get_type());
}
void pane_host_init(PaneHost*) {}

}  // namespace

GtkWidget* paneHostNew() {
  return GTK_WIDGET(g_object_new(pane_host_get_type(), "orientation", GTK_ORIENTATION_VERTICAL, nullptr));
}

// Views kept out of sight in the host (a channel loaded ahead) stay: the
// box gives no room to a child that is not shown.
void paneHostSetEngine(GtkWidget* host, GtkWidget* engine) {
  gtk_box_pack_start(GTK_BOX(host), engine, TRUE, TRUE, 0);
  gtk_box_reorder_child(GTK_BOX(host), engine, 0);
}

void paneHostFocusChanged(GtkWidget* host, bool focused) {
  atk_object_notify_state_change(gtk_widget_get_accessible(host), ATK_STATE_FOCUSED, focused);
}

}  // namespace zentavi
