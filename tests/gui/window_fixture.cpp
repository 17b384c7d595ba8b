#include "tests/gui/window_fixture.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "tests/gui/gui.h"

namespace zentavi::test {
namespace {

// Object data is freed only in finalize. A weak pointer would not do: GLib
// clears those on dispose, which destroying a widget runs whatever
// references are left.
constexpr const char* kFinalizedKey = "zentavi-test-finalized";

// An engine lets go of its view only after its own work on the main loop.
constexpr auto kFinalizeTimeout = 10s;

}  // namespace

void WindowTest::build(const Description& description) {
  // On the player, where the window will be: a pointer left on a link by
  // the test before would rest on this window's list and prepare a
  // channel. (Without a window manager the focus follows the pointer, so
  // it stays over the window.)
  guiX().movePointer(640, 512);
  main_ = MainWindow::build(description);
  ASSERT_NE(main_, nullptr);
  watch(main_->window(), "the window");
  for (const ControlEntry& entry : description.controls) {
    const HtmlView* pane = main_->pane(entry.id);
    if (pane == nullptr) continue;
    watch(pane->host(), std::string(entry.name) + "'s host");
    watch(pane->engine(), std::string(entry.name) + "'s engine");
    watchProcess(pane->engine());
  }
}

void WindowTest::show() {
  main_->show();
  ASSERT_TRUE(waitPumping([&] { return gtk_window_is_active(main_->window()); }));
}

void WindowTest::open(const Description& description) {
  ASSERT_NO_FATAL_FAILURE(build(description));
  show();
}

void WindowTest::openWithList(const char* listHtml) {
  listlessControls_ = kControls;
  for (ControlEntry& c : listlessControls_)
    if (c.id == ControlId::ListPane) c.view.address = {};
  ASSERT_NO_FATAL_FAILURE(open({kMainWindow.window, listlessControls_, kBindings}));
  WebKitWebView* player = main_->pane(ControlId::Player)->engine();
  ASSERT_TRUE(waitPumping([&] {
    const char* uri = webkit_web_view_get_uri(player);
    return uri != nullptr && std::string_view(uri) == "about:blank" && !webkit_web_view_is_loading(player);
  }));
  ASSERT_TRUE(loadHtml(main_->pane(ControlId::ListPane)->engine(), listHtml, kListBase));
}

void WindowTest::watch(gpointer object, std::string what) {
  Watch& w = watches_.emplace_back(Watch{std::move(what), G_OBJECT(object), object});
  g_object_add_weak_pointer(w.object, &w.undisposed);
  g_object_set_data_full(w.object, kFinalizedKey, &w.finalized,
                         [](gpointer finalized) { *static_cast<bool*>(finalized) = true; });
}

void WindowTest::watchProcess(WebKitWebView* engine) {
  watchedProcesses_.emplace_back(WEBKIT_WEB_VIEW(g_object_ref(engine)));
  g_signal_connect(
      engine, "web-process-terminated",
      G_CALLBACK(+[](WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer deaths) {
        const char* uri = webkit_web_view_get_uri(view);
        static_cast<std::vector<std::string>*>(deaths)->push_back(
            std::string(reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API ? "ended" : "crashed") + " at " +
            (uri ? uri : "no page"));
      }),
      &deaths_);
}

// As the engine's own tests do: a crash nobody caused passes unseen
// otherwise, since the pane loads its page again.
void WindowTest::TearDown() {
  if (!deathsAllowed_)
    for (const std::string& death : deaths_) ADD_FAILURE() << "a web process went away unasked: " << death;
  for (auto& engine : watchedProcesses_) g_signal_handlers_disconnect_by_data(engine.get(), &deaths_);
  watchedProcesses_.clear();
  closeOtherWindows();
  main_.reset();
  waitPumping(
      [&] {
        return std::all_of(watches_.begin(), watches_.end(), [](const Watch& w) { return w.finalized; });
      },
      kFinalizeTimeout);
  reportSurvivors();
}

// A window the engine was allowed to open is the test's, not the main
// window's; left open, it would count among the next test's windows.
void WindowTest::closeOtherWindows() {
  GList* all = gtk_window_list_toplevels();
  std::vector<GtkWidget*> others;
  for (GList* l = all; l != nullptr; l = l->next) {
    GtkWindow* window = GTK_WINDOW(l->data);
    if (gtk_window_get_window_type(window) == GTK_WINDOW_TOPLEVEL && (!main_ || window != main_->window()))
      others.push_back(GTK_WIDGET(window));
  }
  g_list_free(all);
  for (GtkWidget* window : others) gtk_widget_destroy(window);
}

// An object that outlives the test loses its watch, so that GLib never writes
// into a fixture that is gone.
void WindowTest::reportSurvivors() {
  for (Watch& w : watches_) {
    if (w.finalized) continue;
    if (w.undisposed != nullptr) {
      ADD_FAILURE() << w.what << " was never destroyed";
      g_object_remove_weak_pointer(w.object, &w.undisposed);
    } else {
      ADD_FAILURE() << w.what << " was destroyed but is still referenced";
    }
    g_object_steal_data(w.object, kFinalizedKey);
  }
  watches_.clear();
}

}  // namespace zentavi::test
