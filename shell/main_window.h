// The main window: a top-level window whose client area holds the controls of
// a description, delivers their events to the description's handlers, and
// owns its keys and focus. Handlers reach the controls through it, as
// Controls.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <vector>

#include "base/clock.h"
#include "base/controls.h"
#include "base/description.h"
#include "base/events.h"
#include "base/owned.h"
#include "panes/channel_preparer.h"
#include "panes/html_view.h"
#include "shell/client_area.h"

namespace zentavi {

class MainWindow final : public Controls {
 public:
  // Builds the window and its controls, hidden, then resumes event delivery
  // and raises the start-up events. nullptr when the window or a control
  // cannot be created.
  static std::unique_ptr<MainWindow> build(const Description& description);

  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;
  ~MainWindow();

  // Shows the window with the focus on the first control of the Tab cycle.
  void show();
  // Asks the window to close, as its close button does.
  void close();
  bool alive() const { return window_ != nullptr; }
  GtkWindow* window() const { return window_; }

  HtmlView* pane(ControlId id) override;
  Size clientSize() const override;
  Rect rect(ControlId id) const override;
  void setRect(ControlId id, Rect rect) override;

  GtkWidget* controlWidget(ControlId id) const;

  Outcome raise(EventSource source, Event event);
  EventDelivery& events() { return events_; }

  std::optional<ControlId> focusedControl() const;
  void focusControl(ControlId id);

 private:
  struct Control {
    const ControlEntry* entry;
    GtkWidget* widget;  // owned by the client area
    std::unique_ptr<HtmlView> view;
  };

  explicit MainWindow(const Description& description);
  bool createWindow();
  bool createControls();
  bool createControl(const ControlEntry& entry);
  void stackControls();
  void showControls();
  void warmUpEmptyPanes();
  void prepareChannels();
  void raiseStartupEvents();
  void applyDrawingOnceKnown();

  const Control* find(ControlId id) const;
  std::optional<ControlId> idOf(GtkWidget* widget) const;
  void moveFocus(bool forward);
  bool moveInHistory(bool back);
  void setFullscreenPane(std::optional<ControlId> id);

  static gboolean onKeyPress(GtkWidget*, GdkEventKey* key, gpointer self);
  static gboolean onConfigure(GtkWidget*, GdkEventConfigure* configure, gpointer self);
  static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer self);
  static void onDestroy(GtkWidget*, gpointer self);
  static void onButtonClicked(GtkButton* button, gpointer self);

  // The caller's description may be a temporary, so its rows are copied;
  // their texts are views of string literals, which live as long as the program.
  const WindowSettings settings_;
  const std::vector<ControlEntry> entries_;
  const std::vector<Binding> bindings_;
  EventDelivery events_;
  GObjectPtr<WebKitWebContext> webContext_;
  GtkWindow* window_ = nullptr;              // weak: the toplevel owns itself
  ZentaviClientArea* clientArea_ = nullptr;  // owned by window_
  std::vector<Control> controls_;
  std::unique_ptr<ChannelPreparer> preparer_;  // goes before the panes it uses
  GdkRectangle lastConfigure_{};
  std::optional<ControlId> fullscreenPane_;
  static constexpr unsigned kDrawingPollMs = 50;
  Timer drawingProbe_;
};

}  // namespace zentavi
