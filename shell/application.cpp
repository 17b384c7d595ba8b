#include "shell/application.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <string>

#include "base/owned.h"
#include "base/texts.h"
#include "panes/renderer_probe.h"
#include "shell/failed_start.h"
#include "shell/main_window.h"

namespace zentavi {
namespace {

// The player's name in the desktop's media controls (their Identity). ASCII:
// the engine reads the name as Latin-1 and sends every other byte as "?", so
// the desktop entry's Chinese Name would arrive as "Zentavi???????????????".
constexpr const char* kApplicationName = "Zentavi Web TV";

struct Run {
  const Description& description;
  std::unique_ptr<MainWindow> main;
  int status = kExitOk;
};

// The application stays up while it has a window: closing the main window
// ends the run, and a window that cannot be built ends it at once.
void onActivate(GApplication* application, gpointer data) {
  Run& run = *static_cast<Run*>(data);
  run.main = MainWindow::build(run.description);
  if (run.main == nullptr) {
    showFailedStart();
    run.status = kExitFailedStart;
    return;
  }
  gtk_application_add_window(GTK_APPLICATION(application), run.main->window());
  run.main->show();
}

}  // namespace

int runApplication(const Description& description) {
  g_set_prgname(kApplicationId);
  g_set_application_name(kApplicationName);
  // Mesa would keep compiled shaders under the user's cache folder; the
  // viewer stores nothing. Its web processes inherit the setting.
  g_setenv("MESA_SHADER_CACHE_DISABLE", "true", TRUE);
  // Channels that give <video> an HLS playlist play natively: the engine
  // hides GStreamer's HLS demuxer without this. The sandboxed web processes
  // inherit it. The README says what was measured before it went on.
  g_setenv("WEBKIT_GST_ENABLE_HLS_SUPPORT", "1", TRUE);
  // After the last change to the environment: the probe's thread reads it.
  const RendererProbe renderer;
  // The viewer takes no arguments: GTK is given none to parse.
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "%s\n", std::string(kNoDisplayMessage).c_str());
    return kExitFailedStart;
  }
  // The window class the desktop matches to the installed desktop entry; GTK
  // would capitalise it.
  gdk_set_program_class(kApplicationId);
  // The engine names a web process's media controls after the default
  // application's ID, which only an application object gives. Not unique:
  // every start builds a window of its own rather than handing over to a
  // viewer already running.
  GObjectPtr<GtkApplication> application(gtk_application_new(kApplicationId, G_APPLICATION_NON_UNIQUE));
  Run run{description, nullptr};
  g_signal_connect(application.get(), "activate", G_CALLBACK(onActivate), &run);
  g_application_run(G_APPLICATION(application.get()), 0, nullptr);
  if (run.main != nullptr) run.main->events().suspend();
  return run.status;
}

}  // namespace zentavi
