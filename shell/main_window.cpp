#include "shell/main_window.h"

#include "base/widget_style.h"
#include "panes/renderer_probe.h"
#include "panes/web_context.h"
#include "shell/caption_fit.h"
#include "shell/placement.h"
#include "shell/tab_cycle.h"

namespace zentavi {
namespace {

constexpr const char* kIconResources[] = {"/org/zentavi/tv/icons/32x32.png",
                                          "/org/zentavi/tv/icons/16x16.png"};

void setIcons(GtkWindow* window) {
  GList* icons = nullptr;
  for (const char* path : kIconResources)
    if (GdkPixbuf* icon = gdk_pixbuf_new_from_resource(path, nullptr)) icons = g_list_append(icons, icon);
  gtk_window_set_icon_list(window, icons);
  g_list_free_full(icons, g_object_unref);
}

GdkRectangle screenGeometry() {
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  GdkRectangle geometry{0, 0, 0, 0};
  if (monitor != nullptr) gdk_monitor_get_geometry(monitor, &geometry);
  return geometry;
}

// Controls take the desktop's font at its small size, as dialog controls do;
// a caption that still does not fit gets a smaller one.
constexpr const char* kButtonStyle = ".zentavi-button { font-size: smaller; padding: 0 4px; }";

GtkWidget* createPushButton(const PushButtonSettings& settings) {
  const std::string caption(settings.caption);
  GtkWidget* button = gtk_button_new_with_label(caption.c_str());
  styleWidget(button, kButtonStyle, "zentavi-button");
  fitCaptionToButton(button);
  return button;
}

}  // namespace

std::unique_ptr<MainWindow> MainWindow::build(const Description& description) {
  std::unique_ptr<MainWindow> main(new MainWindow(description));
  main->events_.suspend();
  if (!main->createWindow() || !main->createControls()) return nullptr;
  main->stackControls();
  main->showControls();
  main->prepareChannels();
  main->warmUpEmptyPanes();
  main->events_.resume();
  main->raiseStartupEvents();
  return main;
}

// The context is settled before the first view starts a web process.
MainWindow::MainWindow(const Description& description)
    : settings_(description.window),
      entries_(description.controls.begin(), description.controls.end()),
      bindings_(description.bindings.begin(), description.bindings.end()),
      webContext_(createWebContext()) {}

MainWindow::~MainWindow() {
  events_.suspend();
  preparer_.reset();
  controls_.clear();
  if (window_ != nullptr) {
    g_signal_handlers_disconnect_by_data(window_, this);
    g_object_remove_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
    gtk_widget_destroy(GTK_WIDGET(window_));
  }
}

bool MainWindow::createWindow() {
  const WindowSettings& settings = settings_;
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  if (window_ == nullptr) return false;
  g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  const std::string caption(settings.caption);
  gtk_window_set_title(window_, caption.c_str());
  gtk_window_set_default_size(window_, settings.outerWidth, settings.outerHeight);
  const GdkRectangle screen = screenGeometry();
  const Point at = centredPosition(screen.width, screen.height, settings.outerWidth, settings.outerHeight);
  gtk_window_move(window_, screen.x + at.x, screen.y + at.y);
  setIcons(window_);
  clientArea_ = clientAreaNew();
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(clientArea_));
  gtk_widget_show(GTK_WIDGET(clientArea_));
  g_signal_connect(window_, "key-press-event", G_CALLBACK(onKeyPress), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(onConfigure), this);
  g_signal_connect(window_, "delete-event", G_CALLBACK(onDelete), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(onDestroy), this);
  return true;
}

// Last row first, so the player exists before the list pane starts loading.
bool MainWindow::createControls() {
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (!createControl(*it)) return false;
  return true;
}

bool MainWindow::createControl(const ControlEntry& entry) {
  Control control{&entry, nullptr, nullptr};
  switch (entry.kind) {
    case ControlKind::PushButton:
      control.widget = createPushButton(entry.button);
      g_signal_connect(control.widget, "clicked", G_CALLBACK(onButtonClicked), this);
      break;
    case ControlKind::HtmlView:
      control.view = HtmlView::create(entry.view, webContext_.get());
      if (control.view == nullptr) return false;
      control.widget = control.view->host();
      control.view->setNewWindowRaiser(
          [this, id = entry.id] { return raise(sourceOf(id), Event::NewWindow); });
      if (entry.view.fullscreen)
        control.view->setFullscreenHandler([this, id = entry.id](bool entered) {
          setFullscreenPane(entered ? std::optional(id) : std::nullopt);
        });
      break;
  }
  if (control.widget == nullptr) return false;
  gtk_widget_set_sensitive(control.widget, !entry.flags.disabled);
  clientAreaPut(clientArea_, control.widget, entry.rect);
  controls_.push_back(std::move(control));
  return true;
}

// The first row goes on top, every later one directly below the one before.
void MainWindow::stackControls() {
  GtkWidget* above = nullptr;
  for (const ControlEntry& entry : entries_) {
    GtkWidget* widget = controlWidget(entry.id);
    clientAreaStack(clientArea_, widget, above);
    above = widget;
  }
}

void MainWindow::showControls() {
  for (const Control& c : controls_)
    if (c.entry->flags.visible) gtk_widget_show(c.widget);
}

// A pane that starts empty gets its web process once the first page has
// loaded: start-up does not share the machine with it, and the first channel
// then asks for its page at once instead of waiting for a process to start.
void MainWindow::warmUpEmptyPanes() {
  auto warmUp = [this] {
    for (const Control& c : controls_)
      if (c.view && c.entry->view.address.empty()) c.view->warmUp();
  };
  for (const Control& c : controls_) {
    if (c.view && !c.entry->view.address.empty()) {
      c.view->setFirstLoadHandler(warmUp);
      return;
    }
  }
  warmUp();  // no pane loads anything at start
}

// The list's status text is what a pick will send the player to: a rest on
// it is the pick to come.
void MainWindow::prepareChannels() {
  HtmlView* list = pane(ControlId::ListPane);
  for (const Control& c : controls_) {
    if (!c.view || !c.entry->view.preparesPicks || list == nullptr) continue;
    preparer_ = std::make_unique<ChannelPreparer>(*c.view, webContext_.get());
    ChannelPreparer* preparer = preparer_.get();
    c.view->setPreparedSource([preparer](std::string_view address) { return preparer->take(address); });
    list->setStatusHandler([preparer](const std::string& text) { preparer->statusChanged(text); });
    return;
  }
}

void MainWindow::raiseStartupEvents() {
  gtk_window_get_position(window_, &lastConfigure_.x, &lastConfigure_.y);
  gtk_window_get_size(window_, &lastConfigure_.width, &lastConfigure_.height);
  for (Event e : {Event::CreationComplete, Event::Moved, Event::SizeChanged})
    if (alive()) raise(kMainWindowSource, e);
}

// By now the probe of the desktop's GL has had the whole build to answer;
// where it has not (a GL driver that hangs), the window does not wait for it:
// the processor draws until it does.
void MainWindow::applyDrawingOnceKnown() {
  if (!pageDrawingPolicyKnown())
    return drawingProbe_.start(kDrawingPollMs, [this] { applyDrawingOnceKnown(); });
  const auto drawing = pageDrawingPolicy();
  for (const Control& c : controls_)
    if (c.view) c.view->setDrawing(drawing);
}

void MainWindow::show() {
  if (!alive()) return;
  applyDrawingOnceKnown();
  const std::vector<ControlId> cycle = tabCycle(entries_);
  if (!cycle.empty()) focusControl(cycle.front());
  gtk_widget_show(GTK_WIDGET(window_));
}

void MainWindow::close() {
  if (alive()) gtk_window_close(window_);
}

Size MainWindow::clientSize() const {
  Size size;
  if (alive()) gtk_window_get_size(window_, &size.width, &size.height);
  return size;
}

Rect MainWindow::rect(ControlId id) const {
  const Control* c = find(id);
  return c && alive() ? clientAreaRect(clientArea_, c->widget) : Rect{};
}

void MainWindow::setRect(ControlId id, Rect rect) {
  if (const Control* c = find(id); c && alive()) clientAreaSetRect(clientArea_, c->widget, rect);
}

GtkWidget* MainWindow::controlWidget(ControlId id) const {
  const Control* c = find(id);
  return c ? c->widget : nullptr;
}

HtmlView* MainWindow::pane(ControlId id) {
  const Control* c = find(id);
  return c ? c->view.get() : nullptr;
}

Outcome MainWindow::raise(EventSource source, Event event) {
  return events_.raise<Controls>(handlerFor(bindings_, source, event), *this);
}

const MainWindow::Control* MainWindow::find(ControlId id) const {
  for (const Control& c : controls_)
    if (c.entry->id == id) return &c;
  return nullptr;
}

std::optional<ControlId> MainWindow::idOf(GtkWidget* widget) const {
  for (const Control& c : controls_)
    if (c.widget == widget) return c.entry->id;
  return std::nullopt;
}

}  // namespace zentavi
