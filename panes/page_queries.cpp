#include "panes/page_queries.h"

#include <libsoup/soup.h>

#include <memory>
#include <string_view>

#include "base/owned.h"

namespace zentavi {
namespace {

constexpr const char* kQuestionWorld = "zentavi-keeper";

bool cancelled(const GError* error) { return g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED); }

void onAnswer(GObject* engine, GAsyncResult* result, gpointer data) {
  const std::unique_ptr<std::function<void()>> answered(static_cast<std::function<void()>*>(data));
  GError* raw = nullptr;
  if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(engine), result, &raw))
    g_object_unref(value);
  const GErrorPtr error(raw);
  if (!cancelled(error.get())) (*answered)();
}

struct ArrivalRead {
  GObjectPtr<WebKitWebView> engine;
  std::function<void(const Arrival&)> arrived;
};

bool isEncoded(SoupMessageHeaders* headers) {
  const char* encoding = headers ? soup_message_headers_get_one(headers, "Content-Encoding") : nullptr;
  return encoding != nullptr && g_ascii_strcasecmp(encoding, "identity") != 0;
}

// A parser forgives a document left open, so an HTML page cut off between
// chunks still shows; a whole one ends by closing its html element.
bool endsWithClosingHtml(std::string_view text) {
  while (!text.empty() && g_ascii_isspace(text.back())) text.remove_suffix(1);
  constexpr std::string_view kEnd = "</html>";
  return text.size() >= kEnd.size() &&
         g_ascii_strncasecmp(text.data() + text.size() - kEnd.size(), kEnd.data(), kEnd.size()) == 0;
}

void onData(GObject* source, GAsyncResult* result, gpointer data) {
  const std::unique_ptr<ArrivalRead> read(static_cast<ArrivalRead*>(data));
  auto* resource = WEBKIT_WEB_RESOURCE(source);
  gsize length = 0;
  GError* raw = nullptr;
  const GCharPtr bytes(
      reinterpret_cast<gchar*>(webkit_web_resource_get_data_finish(resource, result, &length, &raw)));
  const GErrorPtr error(raw);
  if (cancelled(error.get()) || webkit_web_view_get_main_resource(read->engine.get()) != resource) return;
  WebKitURIResponse* response = webkit_web_resource_get_response(resource);
  const char* uri = webkit_web_resource_get_uri(resource);
  if (response == nullptr || uri == nullptr) return;
  read->arrived(
      Arrival{uri, length, webkit_uri_response_get_content_length(response),
              isEncoded(webkit_uri_response_get_http_headers(response)),
              endsWithClosingHtml(std::string_view(bytes.get() ? bytes.get() : "", bytes ? length : 0)),
              g_strcmp0(webkit_uri_response_get_mime_type(response), "text/html") == 0,
              webkit_uri_response_get_status_code(response)});
}

}  // namespace

void askPage(WebKitWebView* engine, GCancellable* cancellable, std::function<void()> answered) {
  webkit_web_view_evaluate_javascript(engine, "0", -1, kQuestionWorld, nullptr, cancellable, onAnswer,
                                      new std::function<void()>(std::move(answered)));
}

void readArrival(WebKitWebView* engine, GCancellable* cancellable,
                 std::function<void(const Arrival&)> arrived) {
  WebKitWebResource* main = webkit_web_view_get_main_resource(engine);
  if (main == nullptr) return;
  webkit_web_resource_get_data(
      main, cancellable, onData,
      new ArrivalRead{GObjectPtr<WebKitWebView>(WEBKIT_WEB_VIEW(g_object_ref(engine))), std::move(arrived)});
}

}  // namespace zentavi
