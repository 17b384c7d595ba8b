// The main window at run time: the toplevel's and the buttons' signals turned
// into events, and the keys, focus and fullscreen that the window handles
// itself.
#include "shell/keys.h"
#include "shell/main_window.h"
#include "shell/tab_cycle.h"

namespace zentavi {
namespace {

unsigned modifiersOf(guint state) {
  unsigned m = kNoModifier;
  if (state & GDK_SHIFT_MASK) m |= kShift;
  if (state & GDK_CONTROL_MASK) m |= kControl;
  if (state & GDK_MOD1_MASK) m |= kAlt;
  return m;
}

}  // namespace

// The control whose own widget has the focus, or directly contains it (a
// pane's web view sits directly in its host).
std::optional<ControlId> MainWindow::focusedControl() const {
  GtkWidget* focus = alive() ? gtk_window_get_focus(window_) : nullptr;
  if (focus == nullptr) return std::nullopt;
  if (auto id = idOf(focus)) return id;
  return idOf(gtk_widget_get_parent(focus));
}

void MainWindow::focusControl(ControlId id) {
  const Control* c = find(id);
  if (c == nullptr) return;
  if (c->view)
    c->view->focus();
  else
    gtk_widget_grab_focus(c->widget);
}

// The pane covers the whole window, which covers the screen; the other
// controls keep their places for when it ends.
void MainWindow::setFullscreenPane(std::optional<ControlId> id) {
  if (!alive() || id == fullscreenPane_) return;
  fullscreenPane_ = id;
  clientAreaSetSolo(clientArea_, id ? controlWidget(*id) : nullptr);
  if (id)
    gtk_window_fullscreen(window_);
  else
    gtk_window_unfullscreen(window_);
}

// A pane that keeps its history has a way back from a page its own link led
// to, whichever control has the focus. Untaken when no pane keeps one.
bool MainWindow::moveInHistory(bool back) {
  bool taken = false;
  for (const Control& c : controls_)
    if (c.view && c.entry->view.history) {
      c.view->moveInHistory(back);
      taken = true;
    }
  return taken;
}

void MainWindow::moveFocus(bool forward) {
  if (fullscreenPane_) return;  // the other controls are out of sight
  const auto target =
      tabStep(tabCycle(entries_), focusedControl(), forward ? TabDirection::Forward : TabDirection::Backward);
  if (target) focusControl(*target);
}

// Seen before any control, the web views included.
gboolean MainWindow::onKeyPress(GtkWidget*, GdkEventKey* key, gpointer self) {
  auto* main = static_cast<MainWindow*>(self);
  const KeyAction action = keyActionFor(key->keyval, modifiersOf(key->state), main->settings_.escCloses);
  switch (action) {
    case KeyAction::None:
      return FALSE;
    case KeyAction::Close:
      // Esc first ends a fullscreen video, as everywhere else on the desktop.
      if (main->fullscreenPane_)
        main->pane(*main->fullscreenPane_)->exitFullscreen();
      else
        main->close();
      return TRUE;
    case KeyAction::FocusNext:
      main->moveFocus(true);
      return TRUE;
    case KeyAction::FocusPrevious:
      main->moveFocus(false);
      return TRUE;
    case KeyAction::Back:
    case KeyAction::Forward:
      return main->moveInHistory(action == KeyAction::Back);
  }
  return FALSE;
}

// The desktop reports moves and size changes of the toplevel here; only real
// changes become events.
gboolean MainWindow::onConfigure(GtkWidget*, GdkEventConfigure* configure, gpointer self) {
  auto* main = static_cast<MainWindow*>(self);
  const bool moved = configure->x != main->lastConfigure_.x || configure->y != main->lastConfigure_.y;
  const bool resized =
      configure->width != main->lastConfigure_.width || configure->height != main->lastConfigure_.height;
  main->lastConfigure_ = {configure->x, configure->y, configure->width, configure->height};
  if (moved) main->raise(kMainWindowSource, Event::Moved);
  if (resized && main->alive()) main->raise(kMainWindowSource, Event::SizeChanged);
  return FALSE;
}

gboolean MainWindow::onDelete(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<MainWindow*>(self)->raise(kMainWindowSource, Event::CloseRequested);
  return FALSE;
}

void MainWindow::onDestroy(GtkWidget*, gpointer self) {
  auto* main = static_cast<MainWindow*>(self);
  main->raise(kMainWindowSource, Event::BeingDestroyed);
  main->preparer_.reset();
  main->controls_.clear();
  // The loop must end now: the engine's timers still pending for the views
  // just destroyed crash the process when they fire.
  if (GApplication* application = g_application_get_default()) g_application_quit(application);
  if (gtk_main_level() > 0) gtk_main_quit();
}

void MainWindow::onButtonClicked(GtkButton* button, gpointer self) {
  auto* main = static_cast<MainWindow*>(self);
  if (auto id = main->idOf(GTK_WIDGET(button))) main->raise(sourceOf(*id), Event::Click);
}

}  // namespace zentavi
