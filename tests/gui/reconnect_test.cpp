// The list pane's own page while its page cannot be reached, and its way back:
// the real window, the engine sent to a proxy that nothing answers.
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include <array>
#include <filesystem>

#include "shell/main_window.h"
#include "tests/gui/gui.h"
#include "tests/gui/window_fixture.h"
#include "viewer/window_description.h"

namespace zentavi {
namespace {

using namespace test;

// The viewer's window with a list pane that loads `address` only when told.
std::array<ControlEntry, 3> controlsWithListAt(std::string_view address) {
  // Copies the shared kControls table so it is never changed, then sets only the ListPane entry's
  // address; an empty address opens the pane with nothing of its own to load.
  std::array<ControlEntry, 3> controls = kControls;
  for (ControlEntry& c : controls)
    if (c.id == ControlId::ListPane) c.view.address = address;
  return controls;
}

// A loopback https server whose certificate nobody trusts: made for the
// test by openssl, signed by itself.
class UntrustedHttpsServer {
 public:
  UntrustedHttpsServer() {
    gchar* dir = g_dir_make_tmp("zentavi-tls-XXXXXX", nullptr);
    dir_ = dir;
    g_free(dir);
    const std::string key = dir_ + "/key.pem", cert = dir_ + "/cert.pem";
    const gchar* argv[] = {OPENSSL_PATH, "req",       "-x509", "-newkey",    "rsa:2048",
                           "-nodes",     "-days",     "1",     "-subj",      "/CN=127.0.0.1",
                           "-keyout",    key.c_str(), "-out",  cert.c_str(), nullptr};
    // Starts nonzero, so a spawn that never ran also counts as failed.
    gint status = 1;
    g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr,
                 static_cast<GSpawnFlags>(G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL), nullptr,
                 nullptr, nullptr, nullptr, &status, nullptr);
    GTlsCertificate* certificate = g_tls_certificate_new_from_files(cert.c_str(), key.c_str(), nullptr);
    // On either failure server_ stays null and url_ stays empty, which the test reads as "no https
    // server".
    if (status != 0 || certificate == nullptr) return;
    // The server holds the certificate through its property, so the local reference is dropped
    // right after.
    server_.reset(SOUP_SERVER(g_object_new(SOUP_TYPE_SERVER, "tls-certificate", certificate, nullptr)));
    g_object_unref(certificate);
    // A null path registers the handler for every request, and each one gets the same page; the
    // test looks for this page's title only after the certificate would have been accepted.
    soup_server_add_handler(
        server_.get(), nullptr,
        [](SoupServer*, SoupServerMessage* msg, const char*, GHashTable*, gpointer) {
          static constexpr char kPage[] = "<html><head><title>频道列表</title></head></html>";
          // The size leaves out the array's terminating NUL, and SOUP_MEMORY_STATIC holds because
          // the array is static.
          soup_server_message_set_response(msg, "text/html", SOUP_MEMORY_STATIC, kPage, sizeof kPage - 1);
          soup_server_message_set_status(msg, SOUP_STATUS_OK, nullptr);
        },
        nullptr, nullptr);
    if (!soup_server_listen_local(
            server_.get(), 0,
            static_cast<SoupServerListenOptions>(SOUP_SERVER_LISTEN_HTTPS | SOUP_SERVER_LISTEN_IPV4_ONLY),
            nullptr))
      return;
    // The list holds owned GUri references; only the first one becomes url_, and every one is
    // released below.
    GSList* uris = soup_server_get_uris(server_.get());
    if (uris != nullptr) {
      const GCharPtr text(g_uri_to_string(static_cast<GUri*>(uris->data)));
      url_ = text.get();
    }
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  }
  // Stops listening, then removes the key and certificate with their directory; errors are ignored
  // so the destructor never throws.
  ~UntrustedHttpsServer() {
    if (server_) soup_server_disconnect(server_.get());
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  // Empty when the server could not be made.
  const std::string& url() const { return url_; }

 private:
  std::string dir_;
  GObjectPtr<SoupServer> server_;
  std::string url_;
};

class ReconnectTest : public WindowTest {
 protected:
  void openWithListAt(std::string_view listAddress = {}) {
    controls_ = controlsWithListAt(listAddress);
    ASSERT_NO_FATAL_FAILURE(open({kMainWindow.window, controls_, {}}));
    // Not the empty page that starts a pane without an address.
    g_signal_connect(
        list(), "load-changed", G_CALLBACK(+[](WebKitWebView* v, WebKitLoadEvent e, gpointer n) {
          // Only commits whose URI is not about:blank count, so each load the list makes, the
          // viewer's own unreachable page included, adds one.
          if (e == WEBKIT_LOAD_COMMITTED && g_strcmp0(webkit_web_view_get_uri(v), "about:blank") != 0)
            ++*static_cast<int*>(n);
        }),
        &listCommits_);
  }
  WebKitWebView* list() { return main_->pane(ControlId::ListPane)->engine(); }
  WebKitWebView* player() { return main_->pane(ControlId::Player)->engine(); }
  // The engine's proxy: one that nothing answers, or the test's service again.
  void cutNetwork(bool cut) {
    // The proxy belongs to the data manager of the list's web context; the player's load below
    // fails the same way.
    WebKitWebsiteDataManager* data =
        webkit_web_context_get_website_data_manager(webkit_web_view_get_context(list()));
    // Goes back to the default proxy, through which the test's service answers.
    if (!cut)
      return webkit_website_data_manager_set_network_proxy_settings(data, WEBKIT_NETWORK_PROXY_MODE_DEFAULT,
                                                                    nullptr);
    // Nothing answers on this loopback port, so every load through the proxy fails.
    const std::string dead = "http://127.0.0.1:" + std::to_string(unusedLoopbackPort());
    WebKitNetworkProxySettings* proxy = webkit_network_proxy_settings_new(dead.c_str(), nullptr);
    webkit_website_data_manager_set_network_proxy_settings(data, WEBKIT_NETWORK_PROXY_MODE_CUSTOM, proxy);
    // The manager does not keep the caller's settings object, so it is freed here.
    webkit_network_proxy_settings_free(proxy);
  }
  static bool titled(WebKitWebView* view, std::string_view title) {
    const char* t = webkit_web_view_get_title(view);
    // A view with no title yet never matches.
    return t != nullptr && title == t;
  }
  bool showsOwnPage(WebKitWebView* view) { return titled(view, kUnreachableTitle); }

  std::array<ControlEntry, 3> controls_;
  int listCommits_ = 0;
};

TEST_F(ReconnectTest, AnUnreachableListShowsItsOwnPageAndComesBackWhenTheNetworkChanges) {
  ASSERT_NO_FATAL_FAILURE(openWithListAt());
  cutNetwork(true);
  // The baseline for the last check: loads made while the network is cut never reach the service.
  const std::size_t listRequests = guiService().requestsFor("index.asp?action=list").size();
  main_->pane(ControlId::ListPane)->navigate(kChannelListUrl);
  ASSERT_TRUE(waitPumping([&] { return showsOwnPage(list()); }));
  // Under the list's address, so a crash recovery asks for the real list.
  EXPECT_STREQ(webkit_web_view_get_uri(list()), std::string(kChannelListUrl).c_str());

  // The player keeps the engine's own error page.
  bool playerFailed = false;
  // Returning FALSE leaves the engine free to show its own error page once the flag is set.
  g_signal_connect(player(), "load-failed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, char*, GError*, gpointer failed) {
                     *static_cast<bool*>(failed) = true;
                     return FALSE;
                   }),
                   &playerFailed);
  main_->pane(ControlId::Player)->navigate("http://live.zentavi.example/play.asp?id=1");
  // Also waits for loading to stop, so the title checked next belongs to the final page.
  ASSERT_TRUE(waitPumping([&] { return playerFailed && !webkit_web_view_is_loading(player()); }));
  EXPECT_FALSE(showsOwnPage(player()));
  // Disconnected before playerFailed goes out of scope.
  g_signal_handlers_disconnect_by_data(player(), &playerFailed);

  // The slow timer tries again (5 s) and fails again; the next try is 10 s off.
  ASSERT_TRUE(waitPumping([&] { return listCommits_ >= 2; }, 30s));
  // Restored before the change is signalled, so the retry it brings gets through.
  cutNetwork(false);
  // FALSE, a pump, then TRUE stands for a network that went away and came back.
  g_signal_emit_by_name(g_network_monitor_get_default(), "network-changed", FALSE);
  pumpEvents();
  g_signal_emit_by_name(g_network_monitor_get_default(), "network-changed", TRUE);
  // Well before the timer's try: the change brought it.
  ASSERT_TRUE(waitPumping([&] { return titled(list(), "频道列表"); }, 8s));
  // Exactly one more request: the retry the change brought, with no timer retry besides it.
  EXPECT_EQ(guiService().requestsFor("index.asp?action=list").size(), listRequests + 1);
}

TEST_F(ReconnectTest, AListWhoseCertificateCannotBeTrustedGetsTheViewersPageAndItsRetries) {
  UntrustedHttpsServer https;
  ASSERT_FALSE(https.url().empty()) << "no https server";
  ASSERT_NO_FATAL_FAILURE(openWithListAt());
  WebKitWebsiteDataManager* data =
      webkit_web_context_get_website_data_manager(webkit_web_view_get_context(list()));
  webkit_website_data_manager_set_network_proxy_settings(data, WEBKIT_NETWORK_PROXY_MODE_NO_PROXY, nullptr);
  main_->pane(ControlId::ListPane)->navigate(https.url());
  ASSERT_TRUE(waitPumping([&] { return showsOwnPage(list()); }));
  // The viewer's page stays under the https address, so the next retry asks the same server.
  EXPECT_EQ(webkit_web_view_get_uri(list()), https.url());
  // Tried again on the slow timer, and refused again.
  const int commits = listCommits_;
  // 15 s leaves room for the slow timer's 5 s retry.
  ASSERT_TRUE(waitPumping([&] { return listCommits_ > commits; }, 15s));
  EXPECT_TRUE(waitPumping([&] { return showsOwnPage(list()) && !webkit_web_view_is_loading(list()); }));
  webkit_website_data_manager_set_network_proxy_settings(data, WEBKIT_NETWORK_PROXY_MODE_DEFAULT, nullptr);
}

// The service answers this path with an error status, so the page is reachable and the engine's
// rendering of the answer stays.
TEST_F(ReconnectTest, APageTheServerAnswersWithAnErrorIsShownAsTheEngineShowsIt) {
  ASSERT_NO_FATAL_FAILURE(openWithListAt("http://live.zentavi.example/missing.asp"));
  // Waits until the service has logged the request, then for that load to commit and finish.
  ASSERT_TRUE(waitPumping([&] { return !guiService().requestsFor("missing.asp").empty(); }));
  ASSERT_TRUE(waitPumping([&] { return listCommits_ >= 1 && !webkit_web_view_is_loading(list()); }));
  EXPECT_FALSE(showsOwnPage(list()));
}

}  // namespace
}  // namespace zentavi
