#include "panes/page_refusals.h"

#include <libsoup/soup.h>

namespace zentavi {
namespace {

// A response the engine cannot show, or that asks to be saved, would become
// a download: it is refused, and the pane keeps its page.
gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                        gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
  SoupMessageHeaders* headers =
      webkit_uri_response_get_http_headers(webkit_response_policy_decision_get_response(response));
  const char* disposition = headers ? soup_message_headers_get_one(headers, "Content-Disposition") : nullptr;
  if (!isAttachment(disposition) && webkit_response_policy_decision_is_mime_type_supported(response))
    return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// TRUE: handled, so the engine opens no Print window.
gboolean onPrint(WebKitWebView*, WebKitPrintOperation*, gpointer) { return TRUE; }

gboolean onRunFileChooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer) {
  webkit_file_chooser_request_cancel(request);
  return TRUE;
}

// Pointer lock, location, notifications, camera and microphone, clipboard,
// device information: a viewer has no use for any of them.
gboolean onPermissionRequest(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
  webkit_permission_request_deny(request);
  return TRUE;
}

void onDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer) {
  webkit_download_cancel(download);
}

}  // namespace

void refusePageRequests(WebKitWebView* engine) {
  g_signal_connect(engine, "decide-policy", G_CALLBACK(onDecidePolicy), nullptr);
  g_signal_connect(engine, "print", G_CALLBACK(onPrint), nullptr);
  g_signal_connect(engine, "run-file-chooser", G_CALLBACK(onRunFileChooser), nullptr);
  g_signal_connect(engine, "permission-request", G_CALLBACK(onPermissionRequest), nullptr);
}

void refuseDownloads(WebKitWebContext* context) {
  g_signal_connect(context, "download-started", G_CALLBACK(onDownloadStarted), nullptr);
}

bool isAttachment(const char* contentDisposition) {
  if (contentDisposition == nullptr) return false;
  const char* p = contentDisposition;
  while (g_ascii_isspace(*p)) ++p;
  constexpr char kAttachment[] = "attachment";
  const gsize n = sizeof kAttachment - 1;
  if (g_ascii_strncasecmp(p, kAttachment, n) != 0) return false;
  const char after = p[n];
  return after == '\0' || after == ';' || g_ascii_isspace(after);
}

}  // namespace zentavi
