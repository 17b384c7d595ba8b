#include "panes/status_text.h"

#include <glib.h>

#include <algorithm>
#include <array>

#include "base/owned.h"

namespace zentavi {
namespace {

// Longer than any channel address, short enough that a page cannot make the
// text a burden.
constexpr std::size_t kMaxLinkLength = 4096;

struct KindName {
  std::string_view name;
  LinkReportKind kind;
};
constexpr std::array kKinds{KindName{"focus", LinkReportKind::Focused},
                            KindName{"blur", LinkReportKind::Blurred},
                            KindName{"activate", LinkReportKind::Activated}};

// The engine hands over links resolved and escaped: a blank or a control
// character is no link it made.
bool isWebLink(std::string_view link) {
  if (link.empty() || link.size() > kMaxLinkLength) return false;
  if (std::any_of(link.begin(), link.end(),
                  [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; }))
    return false;
  const std::string copy(link);
  GError* raw = nullptr;
  GUri* uri = g_uri_parse(copy.c_str(), G_URI_FLAGS_NONE, &raw);
  GErrorPtr error(raw);
  if (uri == nullptr) return false;
  const char* scheme = g_uri_get_scheme(uri);
  const char* host = g_uri_get_host(uri);
  const bool web =
      (g_strcmp0(scheme, "http") == 0 || g_strcmp0(scheme, "https") == 0) && host != nullptr && *host != '\0';
  g_uri_unref(uri);
  return web;
}

}  // namespace

std::optional<LinkReport> parseLinkReport(std::string_view message) {
  const auto space = message.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  const std::string_view name = message.substr(0, space), link = message.substr(space + 1);
  for (const KindName& k : kKinds)
    if (k.name == name) return LinkReport{k.kind, isWebLink(link) ? std::string(link) : std::string()};
  return std::nullopt;
}

void StatusText::pointerReported(std::string_view link) {
  pointerLink_ = link;
  text_ = pointerLink_;
}

// A link left by the focus gives the text back to the pointer.
void StatusText::linkReported(const LinkReport& report) {
  switch (report.kind) {
    case LinkReportKind::Focused:
      text_ = report.link.empty() ? pointerLink_ : report.link;
      break;
    case LinkReportKind::Blurred:
      text_ = pointerLink_;
      break;
    case LinkReportKind::Activated:
      text_ = report.link;
      break;
  }
}

void StatusText::pageChanged() { text_ = pointerLink_; }

}  // namespace zentavi
