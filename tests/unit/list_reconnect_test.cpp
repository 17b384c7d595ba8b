/*
 * Drives ListReconnect with a FakeClock and a FakePage to check how the list pane recovers. A
 * failed load or a server error is retried on a backoff, and a failed load also shows the pane's
 * own page. A real answer ends the retries, a network change brings the next try forward, and a
 * page that arrives cut off is treated as a failure. Each test feeds loadFailed, committed,
 * arrived, cancelledBelow and networkChanged, then moves the clock and reads back the page calls
 * that the timers caused.
 */
#include "panes/list_reconnect.h"

#include <gtest/gtest.h>

#include <ostream>

#include "tests/unit/fake_clock.h"

namespace zentavi {
namespace {

using test::FakeClock;
using test::FakePage;

constexpr const char* kList = "http://live.zentavi.example/index.asp?action=list";
const std::string kShowOwnPage = std::string("unreachable ") + kList;
// The two page calls the tests expect, as FakePage records them: showing the pane's own page for
// the list, and loading the list again.
const std::string kTryAgain = std::string("load ") + kList;

class ListReconnectTest : public ::testing::Test {
 protected:
  // What the pane did within `ms`.
  std::vector<std::string> within(std::int64_t ms) {
    clock_.advance(ms);
    return page_.take();
  }

  FakeClock clock_;
  FakePage page_;
  // Declared after the fakes it takes, so they are built before it and destroyed after it.
  ListReconnect reconnect_{page_, clock_};
};

TEST_F(ListReconnectTest, AnUnreachableListShowsItsOwnPageAndIsTriedAgainWithABackoff) {
  // true here means ListReconnect took the failure; the next test shows false for the cases it
  // leaves alone.
  EXPECT_TRUE(reconnect_.loadFailed(kList, true));
  EXPECT_EQ(page_.take(), std::vector<std::string>{kShowOwnPage});
  reconnect_.committed(kList, 0);  // its own page
  // Delays double from 5 s up to 40 s and then stay at 60 s: 5, 10, 20, 40, 60, 60. One
  // millisecond early nothing happens, and at the delay the list is loaded again. Each retry then
  // fails the same way, and take clears the record for the next round.
  for (unsigned delay : {5'000u, 10'000u, 20'000u, 40'000u, 60'000u, 60'000u}) {
    EXPECT_TRUE(within(delay - 1).empty());
    EXPECT_EQ(within(1), std::vector<std::string>{kTryAgain});
    reconnect_.loadFailed(kList, true);
    reconnect_.committed(kList, 0);
    page_.take();
  }
}

TEST_F(ListReconnectTest, OtherFailuresAreLeftToTheEngine) {
  // A failure passed with false, or one for an empty address, is refused.
  EXPECT_FALSE(reconnect_.loadFailed(kList, false));
  EXPECT_FALSE(reconnect_.loadFailed("", true));
  EXPECT_TRUE(within(120'000).empty());
}

// The engine was seen to report a retry refused for its certificate as
// cancelled by the network library.
TEST_F(ListReconnectTest, ARetryCancelledBelowTheEngineIsOneMoreFailedTry) {
  reconnect_.loadFailed(kList, true);
  reconnect_.committed(kList, 0);
  page_.take();
  EXPECT_FALSE(reconnect_.cancelledBelow(kList)) << "no retry of the pane's was cancelled";
  // Once a retry has fired, a cancel below the engine counts as one more failure. The own page is
  // shown again, and the next try comes at the 10 s step.
  EXPECT_EQ(within(5'000), std::vector<std::string>{kTryAgain});
  EXPECT_TRUE(reconnect_.cancelledBelow(kList));
  EXPECT_EQ(page_.take(), std::vector<std::string>{kShowOwnPage});
  reconnect_.committed(kList, 0);
  EXPECT_EQ(within(10'000), std::vector<std::string>{kTryAgain});
  reconnect_.committed(kList, 200);
  EXPECT_FALSE(reconnect_.cancelledBelow(kList)) << "the list came: a later cancel is the user's";
}

TEST_F(ListReconnectTest, TheListAnsweringEndsTheWaiting) {
  reconnect_.loadFailed(kList, true);
  reconnect_.committed(kList, 0);
  // The 200 commit ends the waiting: no retry comes, even after two minutes.
  reconnect_.committed(kList, 200);
  page_.take();
  EXPECT_TRUE(within(120'000).empty());
}

// The pane's own page can commit twice (a second failure replaced the
// first before it committed): neither ends the waiting.
TEST_F(ListReconnectTest, ItsOwnPageCommittingAgainKeepsTheRetry) {
  reconnect_.loadFailed(kList, true);
  reconnect_.loadFailed(kList, true);
  reconnect_.committed(kList, 0);
  reconnect_.committed(kList, 0);
  page_.take();
  // Exactly one retry within 10 s: neither own-page commit cancelled it, and the two failures did
  // not leave two retries waiting.
  EXPECT_EQ(within(10'000), std::vector<std::string>{kTryAgain});
}

TEST_F(ListReconnectTest, AServerErrorIsTriedAgainWhileItsPageStays) {
  // 503 and 500 keep their error pages shown but still schedule retries, at the 5 s step and then
  // the next one. A 404 schedules nothing.
  reconnect_.committed(kList, 503);
  EXPECT_EQ(within(5'000), std::vector<std::string>{kTryAgain});
  reconnect_.committed(kList, 500);
  EXPECT_EQ(within(10'000), std::vector<std::string>{kTryAgain});
  reconnect_.committed(kList, 404);
  EXPECT_TRUE(within(120'000).empty()) << "a missing page is shown as it is";
}

TEST_F(ListReconnectTest, ANetworkChangeBringsTheNextTryForward) {
  reconnect_.loadFailed(kList, true);
  reconnect_.committed(kList, 0);
  page_.take();
  // networkChanged(false) brings nothing forward. With true, the retry comes within
  // kNetworkSettleMs.
  reconnect_.networkChanged(false);
  EXPECT_TRUE(within(ListReconnect::kNetworkSettleMs).empty());
  reconnect_.networkChanged(true);
  EXPECT_EQ(within(ListReconnect::kNetworkSettleMs), std::vector<std::string>{kTryAgain});
}

TEST_F(ListReconnectTest, ANetworkChangeWhileTheListIsFineDoesNothing) {
  // With the list answered, no retry is waiting for a network change to move.
  reconnect_.committed(kList, 200);
  reconnect_.networkChanged(true);
  EXPECT_TRUE(within(60'000).empty());
}

struct ArrivalCase {
  const char* name;
  // promised is 0 when no length was given, as in the chunked cases.
  std::uint64_t received, promised;
  bool encoded, htmlClosed;
  bool cut;
};
std::ostream& operator<<(std::ostream& out, const ArrivalCase& c) { return out << c.name; }

class Arrivals : public ListReconnectTest, public ::testing::WithParamInterface<ArrivalCase> {};

// A plain page is cut off when fewer bytes came than were promised, even with its html closed.
// With no promise, it is cut off only when its html is left open, so an empty one is cut off. When
// the page was encoded, its decoded size is never weighed against the promise, so only html left
// open cuts it off.
TEST_P(Arrivals, OnlyAPlainPageShorterThanPromisedIsCutOff) {
  reconnect_.committed(kList, 200);
  const ArrivalCase& c = GetParam();
  reconnect_.arrived(Arrival{kList, c.received, c.promised, c.encoded, c.htmlClosed});
  EXPECT_EQ(page_.take(), c.cut ? std::vector<std::string>{kShowOwnPage} : std::vector<std::string>{});
  // A cut-off page is handled like a failed load: the own page at once, then a retry at the 5 s
  // step.
  if (c.cut) {
    EXPECT_EQ(within(5'000), std::vector<std::string>{kTryAgain});
  }
}

// The promise counts the bytes on the wire; what arrived is decoded.
INSTANTIATE_TEST_SUITE_P(Pages, Arrivals,
                         ::testing::Values(ArrivalCase{"Whole", 2'000, 2'000, false, true, false},
                                           ArrivalCase{"WholeNeverClosed", 2'000, 2'000, false, false, false},
                                           ArrivalCase{"CutOff", 1'000, 2'000, false, false, true},
                                           ArrivalCase{"CutOffEvenIfClosed", 1'000, 2'000, false, true, true},
                                           ArrivalCase{"ChunkedWhole", 2'000, 0, false, true, false},
                                           ArrivalCase{"ChunkedCutOff", 1'000, 0, false, false, true},
                                           ArrivalCase{"ChunkedEmpty", 0, 0, false, false, true},
                                           ArrivalCase{"GzipShorterThanDecoded", 5'000, 800, true, true,
                                                       false},
                                           ArrivalCase{"GzipLongerThanDecoded", 40, 60, true, true, false},
                                           ArrivalCase{"GzipCutOff", 4'000, 800, true, false, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// A missing page's text, or a list sent as something else than HTML, may
// end as it likes.
TEST_F(ListReconnectTest, OnlyAnHtmlPageAnsweredAsTheListIsToldCutOffByItsText) {
  reconnect_.committed(kList, 404);
  // This Arrival takes two more fields after htmlClosed. A 404 status, or a false sixth field,
  // lets an unclosed 9-byte page with no promise stand. Only a true sixth field with 200 cuts it
  // off.
  reconnect_.arrived(Arrival{kList, 9, 0, false, false, true, 404});
  reconnect_.committed(kList, 200);
  reconnect_.arrived(Arrival{kList, 9, 0, false, false, false, 200});
  EXPECT_TRUE(page_.calls.empty());
  reconnect_.arrived(Arrival{kList, 9, 0, false, false, true, 200});
  EXPECT_EQ(page_.take(), std::vector<std::string>{kShowOwnPage});
}

TEST_F(ListReconnectTest, ItsOwnPageIsNeverCheckedAsCutOff) {
  reconnect_.loadFailed(kList, true);
  reconnect_.committed(kList, 0);
  page_.take();
  // While the pane's own page is shown, arrivals are not checked: neither an unclosed page nor 10
  // of 20 promised bytes.
  reconnect_.arrived(Arrival{kList, 10, 0, false, false});
  reconnect_.arrived(Arrival{kList, 10, 20, false, false});
  EXPECT_TRUE(page_.calls.empty());
}

// A service whose list never closes its html element is not retried for
// ever: the second time it comes the same, it is shown as it is.
TEST_F(ListReconnectTest, APageAlwaysLeftOpenIsShownTheSecondTime) {
  // 1 500 bytes, no promised length, html never closed: cut off the first time it comes.
  const Arrival open{kList, 1'500, 0, false, false};
  reconnect_.committed(kList, 200);
  reconnect_.arrived(open);
  EXPECT_EQ(page_.take(), std::vector<std::string>{kShowOwnPage});
  reconnect_.committed(kList, 0);
  EXPECT_EQ(within(5'000), std::vector<std::string>{kTryAgain});
  reconnect_.committed(kList, 200);
  // The same arrival after the retry is accepted, and no further retry is scheduled.
  reconnect_.arrived(open);
  EXPECT_TRUE(page_.take().empty());
  EXPECT_TRUE(within(120'000).empty());
}

}  // namespace
}  // namespace zentavi
