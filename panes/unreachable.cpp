#include "panes/unreachable.h"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include "base/owned.h"
#include "base/texts.h"

namespace zentavi {

bool isNetworkFailure(const GError* error) {
  if (error == nullptr) return false;
  // The engine passes on the network library's errors with their own domains.
  if (error->domain == G_RESOLVER_ERROR) return true;
  if (error->domain == WEBKIT_NETWORK_ERROR) return error->code == WEBKIT_NETWORK_ERROR_TRANSPORT;
  if (error->domain != G_IO_ERROR) return false;
  switch (error->code) {
    case G_IO_ERROR_CONNECTION_REFUSED:
    case G_IO_ERROR_TIMED_OUT:
    case G_IO_ERROR_NETWORK_UNREACHABLE:
    case G_IO_ERROR_HOST_UNREACHABLE:
    case G_IO_ERROR_HOST_NOT_FOUND:
    case G_IO_ERROR_PROXY_FAILED:
    case G_IO_ERROR_CONNECTION_CLOSED:
    case G_IO_ERROR_NOT_CONNECTED:
    // The server hung up before the whole page came ("Connection terminated
    // unexpectedly").
    case G_IO_ERROR_PARTIAL_INPUT:
      return true;
    default:
      return false;
  }
}

// Fits the narrow list pane.
std::string unreachablePage(const char* uri) {
  const GCharPtr address(g_markup_escape_text(uri, -1));
  return std::string("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>") +
         std::string(kUnreachableTitle) +
         "</title><style>body{margin:0;padding:24px 12px;background:#fff;color:#333;"
         "font:13px/1.6 sans-serif}h1{font-size:15px;margin:0 0 "
         "12px}a{color:#1565c0}</style></head><body><h1>" +
         std::string(kUnreachableTitle) + "</h1><p>" + std::string(kUnreachableMessage) +
         "</p><p><a href=\"" + address.get() + "\">" + std::string(kRetryNowCaption) +
         "</a></p></body></html>";
}

}  // namespace zentavi
