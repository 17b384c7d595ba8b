#include "panes/pane_host.h"

#include <gtk/gtk-a11y.h>

namespace zentavi {
namespace {

// A grid of one cell: every engine in it fills that cell, and the stacking
// of their windows says which one is seen.
struct PaneHost {
  GtkGrid parent;
  GtkWidget* shown;  // a child; cleared as it leaves
};
struct PaneHostClass {
  GtkGridClass parent;
};
struct PaneHostAccessible {
  GtkContainerAccessible parent;
};
struct PaneHostAccessibleClass {
  GtkContainerAccessibleClass parent;
};

G_DEFINE_TYPE(PaneHost, pane_host, GTK_TYPE_GRID)
G_DEFINE_TYPE(PaneHostAccessible, pane_host_accessible, GTK_TYPE_CONTAINER_ACCESSIBLE)

PaneHost* hostOf(AtkObject* accessible) {
  GtkWidget* host = gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible));
  return host == nullptr ? nullptr : reinterpret_cast<PaneHost*>(host);
}

AtkStateSet* paneHostAccessibleRefStateSet(AtkObject* accessible) {
  AtkStateSet* states = ATK_OBJECT_CLASS(pane_host_accessible_parent_class)->ref_state_set(accessible);
  PaneHost* host = hostOf(accessible);
  if (host == nullptr) return states;
  atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
  if (host->shown != nullptr && gtk_widget_has_focus(host->shown))
    atk_state_set_add_state(states, ATK_STATE_FOCUSED);
  return states;
}

// A page beneath is not on screen: a screen reader must not read it.
gint paneHostAccessibleNChildren(AtkObject* accessible) {
  PaneHost* host = hostOf(accessible);
  return host != nullptr && host->shown != nullptr ? 1 : 0;
}

AtkObject* paneHostAccessibleRefChild(AtkObject* accessible, gint i) {
  PaneHost* host = hostOf(accessible);
  if (host == nullptr || host->shown == nullptr || i != 0) return nullptr;
  return ATK_OBJECT(g_object_ref(gtk_widget_get_accessible(host->shown)));
}

void pane_host_accessible_class_init(PaneHostAccessibleClass* klass) {
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->ref_state_set = paneHostAccessibleRefStateSet;
  atk->get_n_children = paneHostAccessibleNChildren;
  atk->ref_child = paneHostAccessibleRefChild;
}
void pane_host_accessible_init(PaneHostAccessible*) {}

void paneHostRemove(GtkContainer* container, GtkWidget* child) {
  PaneHost* host = reinterpret_cast<PaneHost*>(container);
  if (host->shown == child) host->shown = nullptr;
  GTK_CONTAINER_CLASS(pane_host_parent_class)->remove(container, child);
}

void pane_host_class_init(PaneHostClass* klass) {
  GTK_CONTAINER_CLASS(klass)->remove = paneHostRemove;
  gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), pane_host_accessible_get_type());
}
void pane_host_init(PaneHost* host) { host->shown = nullptr; }

void fill(GtkWidget* host, GtkWidget* engine) {
  if (gtk_widget_get_parent(engine) == host) return;
  gtk_widget_set_hexpand(engine, TRUE);
  gtk_widget_set_vexpand(engine, TRUE);
  gtk_grid_attach(GTK_GRID(host), engine, 0, 0, 1, 1);
}

}  // namespace

GtkWidget* paneHostNew() { return GTK_WIDGET(g_object_new(pane_host_get_type(), nullptr)); }

void paneHostSetEngine(GtkWidget* host, GtkWidget* engine) {
  fill(host, engine);
  reinterpret_cast<PaneHost*>(host)->shown = engine;
  gtk_widget_set_can_focus(engine, TRUE);
  gtk_widget_show(engine);
  if (GdkWindow* window = gtk_widget_get_window(engine)) gdk_window_raise(window);
}

// Shown at once, so its page is in a mapped window: its window is then
// realized and goes to the bottom.
void paneHostAddBeneath(GtkWidget* host, GtkWidget* engine) {
  fill(host, engine);
  // A page's own focus() must not take the user's keys to a page out of sight.
  gtk_widget_set_can_focus(engine, FALSE);
  gtk_widget_show(engine);
  if (GdkWindow* window = gtk_widget_get_window(engine)) gdk_window_lower(window);
}

void paneHostFocusChanged(GtkWidget* host, bool focused) {
  atk_object_notify_state_change(gtk_widget_get_accessible(host), ATK_STATE_FOCUSED, focused);
}

}  // namespace zentavi
