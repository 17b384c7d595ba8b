/*
 * Drives a Reloader through the page's address events and process endings on a fake clock, and
 * checks that the last address it knows of is loaded again after a delay that backs off like the
 * recovery policy, at once, or not at all, depending on how the process ended.
 */
#include "panes/reloader.h"

#include <gtest/gtest.h>

#include "tests/unit/fake_clock.h"

namespace zentavi {
namespace {

using test::FakeClock;
using test::FakePage;

constexpr const char* kChannel = "http://live.zentavi.example/play.asp?id=1";
constexpr const char* kOther = "http://live.zentavi.example/play.asp?id=2";

class ReloaderTest : public ::testing::Test {
 protected:
  // The delay before the page came back, or -1 when it did not within `limit`.
  std::int64_t reloadDelay(std::int64_t limitMs = 120'000) {
    for (std::int64_t waited = 0; waited <= limitMs; waited += 100) {
      if (!page_.calls.empty()) return waited;
      clock_.advance(100);
    }
    return -1;
  }

  FakeClock clock_;
  FakePage page_;
  Reloader reloader_{page_, clock_};
};

// Each crash comes soon after the last reload, so every earlier death is still remembered and the
// delay doubles until it reaches the 60 s cap.
TEST_F(ReloaderTest, ACrashedPageComesBackLaterEachTimeItDiesUpToOnceAMinute) {
  reloader_.willNavigate(kChannel);
  reloader_.committed(kChannel);
  for (unsigned expected : {500u, 1'000u, 2'000u, 4'000u, 8'000u, 16'000u, 32'000u, 60'000u, 60'000u}) {
    reloader_.processGone(Ending::Crashed);
    EXPECT_EQ(reloadDelay(), expected);
    EXPECT_EQ(page_.take(), std::vector<std::string>{std::string("load ") + kChannel});
  }
}

// After kMemoryMs the first death no longer counts, so the second is treated as a first death
// again.
TEST_F(ReloaderTest, DeathsLongAgoAreForgotten) {
  reloader_.willNavigate(kChannel);
  reloader_.processGone(Ending::Hung);
  EXPECT_EQ(reloadDelay(), 500);
  page_.take();
  clock_.advance(Reloader::kMemoryMs);
  reloader_.processGone(Ending::Hung);
  EXPECT_EQ(reloadDelay(), 500);
}

// A willNavigate address wins over an earlier commit, since the pick never got to commit on a
// process that ended.
TEST_F(ReloaderTest, TheLastAddressSentComesBackNotThePageThatTrappedThePane) {
  reloader_.willNavigate(kChannel);
  reloader_.committed(kChannel);
  reloader_.willNavigate(kOther);  // never committed: the old page held it
  reloader_.processGone(Ending::Crashed);
  reloadDelay();
  EXPECT_EQ(page_.take(), std::vector<std::string>{std::string("load ") + kOther});
}

TEST_F(ReloaderTest, APageTheListLoadedByItselfComesBack) {
  reloader_.committed(kOther);
  reloader_.processGone(Ending::Crashed);
  reloadDelay();
  EXPECT_EQ(page_.take(), std::vector<std::string>{std::string("load ") + kOther});
}

// BeforePick schedules nothing, as the pick's own load follows; StuckPick loads with no delay,
// seen before the clock moves at all.
TEST_F(ReloaderTest, APickEndingTheProcessLoadsItselfAndAStuckPickLoadsAtOnce) {
  reloader_.willNavigate(kChannel);
  reloader_.processGone(Ending::BeforePick);
  EXPECT_EQ(reloadDelay(10'000), -1);
  reloader_.processGone(Ending::StuckPick);
  EXPECT_EQ(page_.take(), std::vector<std::string>{std::string("load ") + kChannel});
}

TEST_F(ReloaderTest, ANewPickCancelsAPendingReload) {
  reloader_.willNavigate(kChannel);
  reloader_.processGone(Ending::Crashed);
  reloader_.willNavigate(kOther);
  EXPECT_EQ(reloadDelay(10'000), -1);
}

// With no address ever sent or committed there is nothing to load.
TEST_F(ReloaderTest, AnEmptyPaneStaysEmpty) {
  reloader_.processGone(Ending::Crashed);
  EXPECT_EQ(reloadDelay(10'000), -1);
}

}  // namespace
}  // namespace zentavi
