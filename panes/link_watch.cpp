#include "panes/link_watch.h"

#include "panes/webkit_owned.h"

namespace zentavi {
namespace {

constexpr const char* kWorld = "zentavi-links";

// Registered at document start, before any script of the page, so a listener
// of the page's cannot stop the events before they reach it. Only trusted
// events count: a page's synthetic focus or click() is no user's.
constexpr const char* kScript = R"js((function () {
  var handler = window.webkit.messageHandlers.zentaviLinks;
  function linkOf(node) {
    var a = node instanceof Element ? node.closest('a[href], area[href]') : null;
    return a ? String(a.href) : '';
  }
  function report(kind, node) { handler.postMessage(kind + ' ' + linkOf(node)); }
  window.addEventListener('focusin', function (e) { if (e.isTrusted) report('focus', e.target); }, true);
  window.addEventListener('focusout', function (e) { if (e.isTrusted) report('blur', null); }, true);
  window.addEventListener('click', function (e) { if (e.isTrusted) report('activate', e.target); }, true);
})();)js";

}  // namespace

GObjectPtr<WebKitUserContentManager> createLinkWatch() {
  GObjectPtr<WebKitUserContentManager> manager(webkit_user_content_manager_new());
  const UserScriptPtr script(webkit_user_script_new_for_world(kScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                              WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
                                                              kWorld, nullptr, nullptr));
  webkit_user_content_manager_add_script(manager.get(), script.get());
  return manager;
}

void startLinkWatch(WebKitUserContentManager* manager) {
  webkit_user_content_manager_register_script_message_handler_in_world(manager, kLinkWatchHandler, kWorld);
}

void stopLinkWatch(WebKitUserContentManager* manager) {
  webkit_user_content_manager_unregister_script_message_handler_in_world(manager, kLinkWatchHandler, kWorld);
}

}  // namespace zentavi
