// The list pane's status text, as a browser's status bar shows it: the link
// under the pointer, or the link that has the keyboard focus or was just
// activated (by Enter or by a screen reader), whichever was reported last.
// Pure logic; the view feeds it the engine's and its page script's reports.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zentavi {

// What the view's script in its own world says about the page's links.
enum class LinkReportKind { Focused, Blurred, Activated };

struct LinkReport {
  LinkReportKind kind;
  std::string link;  // an http(s) address, or empty: no link to go to
  friend bool operator==(const LinkReport&, const LinkReport&) = default;
};

// The report carried by a script message "<kind> <address>", with kind one of
// focus, blur, activate. The page may be hostile and the text is never run:
// anything else is no report, and an address that is not a well-formed
// http(s) URI (or is over-long) is reported as no link.
std::optional<LinkReport> parseLinkReport(std::string_view message);

class StatusText {
 public:
  // The engine's report of the link under the pointer; empty when none.
  void pointerReported(std::string_view link);
  void linkReported(const LinkReport& report);
  // The page went away: what its script reported no longer holds.
  void pageChanged();

  const std::string& text() const { return text_; }

 private:
  std::string pointerLink_;
  std::string text_;
};

}  // namespace zentavi
