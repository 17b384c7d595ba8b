// The benchmark's reference: the least a two-pane viewer can be. Two bare
// WebKitGTK views in one window of the viewer's size, the player on the left
// and the list 210 px wide on the right; a link the list wants in a new window
// plays in the player instead, as in the viewer.
//
//   reference_viewer [--shared-process] [LIST-URL]
//
// By default each view has a web process of its own; with --shared-process the
// player is related to the list, so both share one.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstring>
#include <string>

namespace {

constexpr const char* kDefaultList = "http://live.zentavi.example/index.asp?action=list";
constexpr int kWindowWidth = 1013;
constexpr int kWindowHeight = 626;
constexpr int kListWidth = 210;

struct Panes {
  WebKitWebView* player = nullptr;
  WebKitWebView* list = nullptr;
  // The engine names the link under the pointer before the click that asks
  // for a window; the request itself carries no address we could rely on.
  std::string hoveredLink;
};

void onListTarget(WebKitWebView*, WebKitHitTestResult* hit, guint, gpointer data) {
  auto* panes = static_cast<Panes*>(data);
  const char* uri =
      webkit_hit_test_result_context_is_link(hit) ? webkit_hit_test_result_get_link_uri(hit) : nullptr;
  panes->hoveredLink = uri ? uri : "";
}

GtkWidget* onListCreate(WebKitWebView*, WebKitNavigationAction*, gpointer data) {
  auto* panes = static_cast<Panes*>(data);
  if (!panes->hoveredLink.empty()) webkit_web_view_load_uri(panes->player, panes->hoveredLink.c_str());
  return nullptr;
}

GtkWidget* refuseWindow(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  bool shared = false;
  const char* listUrl = kDefaultList;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--shared-process") == 0)
      shared = true;
    else
      listUrl = argv[i];
  }

  // Ephemeral, as the viewer's session is, so both keep the same things in memory.
  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  Panes panes;
  panes.list = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context));
  // The same autoplay policy as the viewer's player: a channel plays with
  // sound without a second click.
  WebKitWebsitePolicies* policies =
      webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);
  panes.player = WEBKIT_WEB_VIEW(shared ? g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", panes.list,
                                                       "website-policies", policies, nullptr)
                                        : g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                                       "website-policies", policies, nullptr));
  g_object_unref(policies);
  g_signal_connect(panes.list, "mouse-target-changed", G_CALLBACK(onListTarget), &panes);
  g_signal_connect(panes.list, "create", G_CALLBACK(onListCreate), &panes);
  g_signal_connect(panes.player, "create", G_CALLBACK(refuseWindow), nullptr);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), shared ? "reference (shared process)" : "reference");
  gtk_window_set_default_size(GTK_WINDOW(window), kWindowWidth, kWindowHeight);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  gtk_widget_set_size_request(GTK_WIDGET(panes.list), kListWidth, -1);
  gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(panes.player), TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(panes.list), FALSE, FALSE, 0);
  gtk_container_add(GTK_CONTAINER(window), box);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);

  webkit_web_view_load_uri(panes.list, listUrl);
  gtk_main();
  g_object_unref(context);
  return 0;
}
