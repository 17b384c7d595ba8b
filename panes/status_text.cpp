/*
 * Parses the page script's link messages and keeps the status text as the last reported link,
 * falling back to the link under the pointer.
 */
#include "panes/status_text.h"

#include <array>

#include "panes/addresses.h"

namespace zentavi {
namespace {

struct KindName {
  std::string_view name;
  LinkReportKind kind;
};
constexpr std::array kKinds{KindName{"focus", LinkReportKind::Focused},
                            KindName{"blur", LinkReportKind::Blurred},
                            KindName{"activate", LinkReportKind::Activated}};

}  // namespace

std::optional<LinkReport> parseLinkReport(std::string_view message) {
  const auto space = message.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  // A message with no space, or with an unknown kind such as "hover", is no report.
  const std::string_view name = message.substr(0, space), link = message.substr(space + 1);
  for (const KindName& k : kKinds)
    if (k.name == name) return LinkReport{k.kind, isWebLink(link) ? std::string(link) : std::string()};
  return std::nullopt;
}

void StatusText::pointerReported(std::string_view link) {
  pointerLink_ = link;
  // Kept apart so that blur, page changes and linkless focus can fall back to it.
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
