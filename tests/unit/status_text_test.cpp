/*
 * Checks parseLinkReport, which turns "focus", "activate" or "blur" messages into a report whose
 * link is kept only when it is a well-formed http or https address, and StatusText, which chooses
 * the status text from the pointer's hovered link and these reports. A focused link replaces the
 * pointer's text until the pointer reports again, blur or a new page hands the text back to the
 * pointer, and an activation shows its link even when it is empty.
 */
#include "panes/status_text.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zentavi {

// Lets GoogleTest print a LinkReport as its kind number and link when an expectation fails.
void PrintTo(const LinkReport& r, std::ostream* out) {
  *out << static_cast<int>(r.kind) << " '" << r.link << "'";
}

namespace {

constexpr const char* kOne = "http://live.zentavi.example/play.asp?id=1";
constexpr const char* kTwo = "http://live.zentavi.example/play.asp?id=2";

struct Message {
  const char* text;
  std::optional<LinkReport> report;
};
// Names each parameter by its message text in failure output.
std::ostream& operator<<(std::ostream& out, const Message& m) { return out << '"' << m.text << '"'; }

class LinkReportParsing : public ::testing::TestWithParam<Message> {};

TEST_P(LinkReportParsing, OnlyWellFormedWebLinksAreKept) {
  EXPECT_EQ(parseLinkReport(GetParam().text), GetParam().report);
}

// A 5000-character address, too long to keep as a link, though the message is still a focus
// report.
const std::string kLong = "focus http://a.example/" + std::string(5000, 'x');

// Rejected links keep the report's kind with an empty link: other schemes, an empty host, spaces,
// newlines, relative or overlong addresses. An unknown or uppercase verb, or a missing space after
// the verb, gives no report at all.
INSTANTIATE_TEST_SUITE_P(
    Messages, LinkReportParsing,
    ::testing::Values(
        Message{"focus http://live.zentavi.example/play.asp?id=1", LinkReport{LinkReportKind::Focused, kOne}},
        Message{"activate https://a.example/x", LinkReport{LinkReportKind::Activated, "https://a.example/x"}},
        Message{"blur ", LinkReport{LinkReportKind::Blurred, ""}},
        Message{"focus ", LinkReport{LinkReportKind::Focused, ""}},
        Message{"focus javascript:alert(1)", LinkReport{LinkReportKind::Focused, ""}},
        Message{"activate file:///etc/passwd", LinkReport{LinkReportKind::Activated, ""}},
        Message{"activate data:text/html,x", LinkReport{LinkReportKind::Activated, ""}},
        Message{"focus ftp://a.example/x", LinkReport{LinkReportKind::Focused, ""}},
        Message{"activate file://a.example/etc/passwd", LinkReport{LinkReportKind::Activated, ""}},
        Message{"focus http://", LinkReport{LinkReportKind::Focused, ""}},
        Message{"focus http://a.example/ x", LinkReport{LinkReportKind::Focused, ""}},
        Message{"focus http://a.example/\nx", LinkReport{LinkReportKind::Focused, ""}},
        Message{"focus play.asp?id=3", LinkReport{LinkReportKind::Focused, ""}},
        Message{kLong.c_str(), LinkReport{LinkReportKind::Focused, ""}},
        Message{"navigate http://a.example/", std::nullopt}, Message{"focus", std::nullopt},
        Message{"", std::nullopt}, Message{"FOCUS http://a.example/", std::nullopt}));

TEST(StatusText, ThePointersReportsWorkAsBefore) {
  StatusText status;
  EXPECT_EQ(status.text(), "");
  status.pointerReported(kOne);
  EXPECT_EQ(status.text(), kOne);
  status.pointerReported("");
  EXPECT_EQ(status.text(), "");
}

// The focused link wins until the pointer reports again, even when the pointer reports the same
// link as before.
TEST(StatusText, TheFocusedLinkWinsUntilThePointerMovesAgain) {
  StatusText status;
  status.pointerReported(kOne);
  status.linkReported({LinkReportKind::Focused, kTwo});
  EXPECT_EQ(status.text(), kTwo);
  status.pointerReported(kOne);
  EXPECT_EQ(status.text(), kOne);
}

// A blur restores whatever the pointer last reported, empty if it reported nothing, and focus on a
// non-link leaves the pointer's text in place.
TEST(StatusText, FocusLeavingALinkGivesTheTextBackToThePointer) {
  StatusText status;
  status.linkReported({LinkReportKind::Focused, kTwo});
  status.linkReported({LinkReportKind::Blurred, ""});
  EXPECT_EQ(status.text(), "") << "no link under the pointer";
  status.pointerReported(kOne);
  status.linkReported({LinkReportKind::Focused, kTwo});
  status.linkReported({LinkReportKind::Blurred, ""});
  EXPECT_EQ(status.text(), kOne);
  status.linkReported({LinkReportKind::Focused, ""});  // focus on something that is no link
  EXPECT_EQ(status.text(), kOne);
}

// An activation with an empty link clears the text, so a key press on a script link cannot reuse
// the link under the pointer.
TEST(StatusText, AnActivatedLinkIsTheTextEvenWhenItIsNoWebLink) {
  StatusText status;
  status.pointerReported(kOne);
  status.linkReported({LinkReportKind::Activated, kTwo});
  EXPECT_EQ(status.text(), kTwo);
  status.linkReported({LinkReportKind::Activated, ""});
  EXPECT_EQ(status.text(), "") << "a script link activated by a key must not play the hovered channel";
}

TEST(StatusText, ANewPageForgetsTheOldPagesFocus) {
  StatusText status;
  status.pointerReported(kOne);
  status.linkReported({LinkReportKind::Focused, kTwo});
  status.pageChanged();
  EXPECT_EQ(status.text(), kOne);
}

}  // namespace
}  // namespace zentavi
