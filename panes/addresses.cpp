#include "panes/addresses.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <string>

#include "base/owned.h"

namespace zentavi {
namespace {

// Longer than any channel address, short enough that a page cannot make the
// status text a burden.
constexpr std::size_t kMaxLinkLength = 4096;

bool isOneOf(const char* scheme, std::initializer_list<std::string_view> schemes) {
  return scheme != nullptr && std::find(schemes.begin(), schemes.end(), scheme) != schemes.end();
}

// What the engine's URL parser makes of a text before it looks for a scheme:
// leading and trailing controls and blanks go, tabs and line breaks anywhere
// go.
std::string asTheEngineReadsIt(std::string_view text) {
  auto ignorable = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  while (!text.empty() && ignorable(text.front())) text.remove_prefix(1);
  while (!text.empty() && ignorable(text.back())) text.remove_suffix(1);
  std::string read;
  std::copy_if(text.begin(), text.end(), std::back_inserter(read),
               [](char c) { return c != '\t' && c != '\n' && c != '\r'; });
  return read;
}

}  // namespace

bool isNetworkUri(std::string_view uri) {
  // GLib lower-cases the scheme, and finds none in the empty text, a plain
  // word or a relative path.
  return isOneOf(g_uri_peek_scheme(std::string(uri).c_str()), {"http", "https", "ws", "wss", "ftp"});
}

bool isWebLink(std::string_view link) {
  if (link.empty() || link.size() > kMaxLinkLength) return false;
  if (std::any_of(link.begin(), link.end(),
                  [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; }))
    return false;
  GError* raw = nullptr;
  GUri* uri = g_uri_parse(std::string(link).c_str(), G_URI_FLAGS_NONE, &raw);
  const GErrorPtr error(raw);
  if (uri == nullptr) return false;
  const char* host = g_uri_get_host(uri);
  const bool web = isOneOf(g_uri_get_scheme(uri), {"http", "https"}) && host != nullptr && *host != '\0';
  g_uri_unref(uri);
  return web;
}

bool mayOpenInPlayer(std::string_view text) {
  const char* scheme = g_uri_peek_scheme(asTheEngineReadsIt(text).c_str());
  return scheme == nullptr || isOneOf(scheme, {"http", "https"});
}

}  // namespace zentavi
