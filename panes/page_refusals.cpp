#include "panes/page_refusals.h"

#include <libsoup/soup.h>

namespace zentavi {
namespace {

void onDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer) {
  webkit_download_cancel(download);
}

}  // namespace

bool refuseUnshowableResponse(WebKitResponsePolicyDecision* decision) {
  SoupMessageHeaders* headers =
      webkit_uri_response_get_http_headers(webkit_response_policy_decision_get_response(decision));
  const char* disposition = headers ? soup_message_headers_get_one(headers, "Content-Disposition") : nullptr;
  if (!isAttachment(disposition) && webkit_response_policy_decision_is_mime_type_supported(decision))
    return false;
  webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
  return true;
}

void refusePermission(WebKitPermissionRequest* request) { webkit_permission_request_deny(request); }

void refuseFileChooser(WebKitFileChooserRequest* request) { webkit_file_chooser_request_cancel(request); }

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
