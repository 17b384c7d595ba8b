#include "panes/process_watch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/unit/fake_clock.h"

namespace zentavi {
namespace {

using test::FakeClock;
using test::FakePage;

constexpr const char* kPick = "http://live.zentavi.example/play.asp?id=2";

class ProcessWatchTest : public ::testing::Test {
 protected:
  void showPage() {
    watch_.loadStarted();
    watch_.committed();
    watch_.loadFinished();
  }
  // Answers every question asked so far.
  void answerAll() {
    if (page_.lastQuestion != 0) watch_.answered(page_.lastQuestion);
  }
  bool ended() { return page_.did("end"); }
  // A pick has loaded and starts; from here every processor is taken.
  void startOnABusyMachine() {
    watch_.willNavigate(kPick);
    watch_.pickSent();
    watch_.loadStarted();
    watch_.committed();
    watch_.loadFinished();
    saturated_ = true;
  }

  FakeClock clock_;
  FakePage page_;
  bool saturated_ = false;
  ProcessWatch watch_{page_, clock_, [this] { return saturated_; }};
};

TEST_F(ProcessWatchTest, AsksNothingBeforeAPageIsShown) {
  clock_.advance(60'000);
  EXPECT_TRUE(page_.calls.empty());
}

TEST_F(ProcessWatchTest, APageThatAnswersIsNeverEnded) {
  showPage();
  for (int second = 0; second < 120; ++second) {
    clock_.advance(1'000);
    answerAll();
  }
  EXPECT_FALSE(ended());
  EXPECT_GE(page_.calls.size(), 55u) << "a question every 2 s";
}

TEST_F(ProcessWatchTest, APageThatStopsAnsweringIsEndedAsHungAfterItsLimit) {
  showPage();
  clock_.advance(ProcessWatch::kQuestionIntervalMs);  // the first question, unanswered from here
  clock_.advance(ProcessWatch::kUnansweredLimitMs - 1);
  EXPECT_FALSE(ended()) << "a page busy for a while is left alone";
  clock_.advance(ProcessWatch::kQuestionIntervalMs);
  EXPECT_TRUE(ended());
  EXPECT_EQ(watch_.processGone(true), Ending::Hung);
}

TEST_F(ProcessWatchTest, TheEnginesUnresponsiveFlagEndsTheProcessOnlyIfItStays) {
  showPage();
  page_.responsive = false;
  watch_.responsivenessChanged(false);
  clock_.advance(ProcessWatch::kUnresponsiveLimitMs - 1);
  answerAll();
  page_.responsive = true;
  watch_.responsivenessChanged(true);
  for (int second = 0; second < 10; ++second) {
    clock_.advance(1'000);
    answerAll();
  }
  EXPECT_FALSE(ended());

  page_.responsive = false;
  watch_.responsivenessChanged(false);
  clock_.advance(ProcessWatch::kUnresponsiveLimitMs);
  EXPECT_TRUE(ended());
  EXPECT_EQ(watch_.processGone(true), Ending::Hung);
}

TEST_F(ProcessWatchTest, APickOnAnUnresponsiveProcessEndsItBeforeTheNewAddressLoads) {
  showPage();
  page_.responsive = false;
  watch_.willNavigate(kPick);
  watch_.pickSent();
  EXPECT_EQ(page_.take(), std::vector<std::string>{"end"});
  EXPECT_EQ(watch_.processGone(true), Ending::BeforePick);
}

TEST_F(ProcessWatchTest, APickThatThePageHoldsUpEndsItsProcessWithinASecond) {
  showPage();
  watch_.willNavigate(kPick);
  watch_.pickSent();
  watch_.loadStarted();
  clock_.advance(ProcessWatch::kPickAnswerMs - 1);
  EXPECT_FALSE(ended());
  clock_.advance(1);
  EXPECT_TRUE(ended());
  EXPECT_EQ(watch_.processGone(true), Ending::StuckPick);
}

// A looping video's pipeline was seen to block the process after it had
// answered once: every second until the new page loads must be answered.
TEST_F(ProcessWatchTest, ThePickIsGuardedUntilTheNewPageHasLoaded) {
  showPage();
  watch_.willNavigate(kPick);
  watch_.pickSent();
  watch_.loadStarted();
  for (int i = 0; i < 3; ++i) {
    answerAll();
    clock_.advance(ProcessWatch::kPickAnswerMs);
  }
  EXPECT_FALSE(ended());
  clock_.advance(ProcessWatch::kPickAnswerMs);
  EXPECT_TRUE(ended()) << "the old page stopped answering before the new one loaded";
}

// The engine's media start was seen to hang the new page's process now and
// then: the start is retried at once, not after the usual 6 to 8 s. The
// first page of a fresh process has nothing before it to guard against, and
// a page made ahead was loaded elsewhere: their starts are watched too.
struct WatchedStart {
  const char* name;
  std::function<void(ProcessWatch&)> begin;
};

class WatchedStartTest : public ProcessWatchTest, public ::testing::WithParamInterface<WatchedStart> {};

TEST_P(WatchedStartTest, AHangWithinItsFirstSecondsIsLoadedAgainWithinTwoSeconds) {
  GetParam().begin(watch_);
  answerAll();
  clock_.advance(ProcessWatch::kPickAnswerMs);
  answerAll();
  EXPECT_FALSE(ended());
  clock_.advance(2'000);
  EXPECT_TRUE(ended());
  EXPECT_EQ(watch_.processGone(true), Ending::StuckPick);
}

INSTANTIATE_TEST_SUITE_P(ProcessWatch, WatchedStartTest,
                         ::testing::Values(WatchedStart{"APickThatHasLoaded",
                                                        [](ProcessWatch& w) {
                                                          w.loadStarted();
                                                          w.committed();
                                                          w.loadFinished();
                                                          w.willNavigate(kPick);
                                                          w.pickSent();
                                                          w.loadStarted();
                                                          w.committed();
                                                          w.loadFinished();
                                                        }},
                                           WatchedStart{"TheFirstPageOfAFreshProcess",
                                                        [](ProcessWatch& w) {
                                                          w.willNavigate(kPick);
                                                          w.pickSent();
                                                          w.loadStarted();
                                                          w.committed();
                                                        }},
                                           WatchedStart{"APageMadeAheadAndNowShown",
                                                        [](ProcessWatch& w) {
                                                          w.committed();
                                                          w.watchStart();
                                                        }}),
                         [](const auto& row) { return std::string(row.param.name); });

// A machine busy with other work can keep a healthy page from answering for
// a second now and then; only a page that stops answering is loaded again.
TEST_F(ProcessWatchTest, AStartThatAnswersSlowlyIsLeftAlone) {
  watch_.willNavigate(kPick);
  watch_.pickSent();
  watch_.loadStarted();
  watch_.committed();
  for (std::int64_t ms = 0; ms <= ProcessWatch::kStartWatchMs + 2'000; ms += 100) {
    if (ms % 1'400 == 0) answerAll();
    if (ms == 1'000) watch_.loadFinished();
    clock_.advance(100);
  }
  EXPECT_FALSE(ended());
}

// Every processor taken, a healthy start was seen to take 2 s to answer: it
// is not ended then, but as soon as the machine has room and it still has
// not answered, or by the usual watch if the machine stays so busy.
TEST_F(ProcessWatchTest, ASilentStartOnAMachineWithNoRoomIsEndedOnlyOnceThereIsRoom) {
  startOnABusyMachine();
  clock_.advance(3'000);
  EXPECT_FALSE(ended()) << "ended for being slow on a busy machine";
  saturated_ = false;
  clock_.advance(ProcessWatch::kStartQuestionMs);
  EXPECT_TRUE(ended());
  EXPECT_EQ(watch_.processGone(true), Ending::StuckPick);
}

TEST_F(ProcessWatchTest, ASilentStartOnAMachineThatStaysBusyIsLeftToTheUsualWatch) {
  startOnABusyMachine();
  clock_.advance(ProcessWatch::kUnansweredLimitMs - 1);
  EXPECT_FALSE(ended());
  clock_.advance(ProcessWatch::kUnansweredLimitMs + ProcessWatch::kQuestionIntervalMs);
  EXPECT_TRUE(ended());
  EXPECT_EQ(watch_.processGone(true), Ending::Hung);
}

TEST_F(ProcessWatchTest, AfterItsFirstSecondsAStartIsLeftToTheUsualWatch) {
  showPage();
  watch_.willNavigate(kPick);
  watch_.pickSent();
  watch_.loadStarted();
  watch_.committed();
  watch_.loadFinished();
  const std::int64_t sent = clock_.nowMs();
  while (clock_.nowMs() - sent < ProcessWatch::kStartWatchMs + ProcessWatch::kPickAnswerMs) {
    answerAll();
    clock_.advance(100);
  }
  answerAll();
  clock_.advance(ProcessWatch::kUnansweredLimitMs - 1'000);
  EXPECT_FALSE(ended()) << "a page busy for a few seconds is left alone";
}

// window.stop() or document.open() in a loop: the page answers every
// question and the new load never starts.
TEST_F(ProcessWatchTest, APickWhoseLoadNeverStartsEndsTheOldPageWithinASecond) {
  showPage();
  watch_.willNavigate(kPick);
  watch_.pickSent();
  answerAll();
  clock_.advance(ProcessWatch::kPickStartMs - 1);
  EXPECT_FALSE(ended());
  clock_.advance(1);
  EXPECT_TRUE(ended());
  EXPECT_EQ(watch_.processGone(true), Ending::StuckPick);
}

// How a pick's load can fail after it started, before its page came.
struct FailedPick {
  const char* name;
  bool byNetwork;
  bool refusedByThePane;
  bool endsTheOldPage;
};

class FailedPickTest : public ProcessWatchTest, public ::testing::WithParamInterface<FailedPick> {};

TEST_P(FailedPickTest, EndsTheOldPageOnlyWhenThePageStoppedIt) {
  const FailedPick& c = GetParam();
  showPage();
  watch_.willNavigate(kPick);
  watch_.pickSent();
  watch_.loadFailed(false);
  watch_.loadFinished();
  EXPECT_FALSE(ended()) << "the load the pick replaced ends before the pick's starts";
  watch_.loadStarted();
  if (c.refusedByThePane) watch_.responseRefused();
  watch_.loadFailed(c.byNetwork);
  watch_.loadFinished();
  clock_.advance(ProcessWatch::kPickAnswerMs * 3);
  answerAll();
  EXPECT_EQ(ended(), c.endsTheOldPage);
  if (c.endsTheOldPage) {
    EXPECT_EQ(watch_.processGone(true), Ending::StuckPick);
  }
}

INSTANTIATE_TEST_SUITE_P(ProcessWatch, FailedPickTest,
                         ::testing::Values(
                             // window.stop() cancels it; or interrupts it while its answer is
                             // weighed, which the engine reports as a policy change
                             FailedPick{"StoppedByThePage", false, false, true},
                             // the engine shows its error page, the pick's answer
                             FailedPick{"FailedByTheNetwork", true, false, false},
                             // a download refused: the page the user had stays
                             FailedPick{"AnswerRefusedByThePane", false, true, false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ProcessWatchTest, APickWhoseLoadEndsBeforeItsPageCommittedWasStopped) {
  showPage();
  watch_.willNavigate(kPick);
  watch_.pickSent();
  watch_.loadStarted();
  watch_.loadFinished();
  EXPECT_TRUE(ended());
  EXPECT_EQ(watch_.processGone(true), Ending::StuckPick);
}

TEST_F(ProcessWatchTest, TheOldPageGoesNowhereOfItsOwnUntilThePickHasCome) {
  EXPECT_FALSE(watch_.refusesNavigation("http://a.example/", false)) << "no pick under way";
  showPage();
  watch_.willNavigate(kPick);
  watch_.pickSent();
  EXPECT_TRUE(watch_.refusesNavigation("http://live.zentavi.example/play.asp?id=1", false));
  EXPECT_FALSE(watch_.refusesNavigation(kPick, false));
  EXPECT_FALSE(watch_.refusesNavigation("http://cdn.example/channel", true)) << "the pick's redirect";
  watch_.loadStarted();
  watch_.committed();
  EXPECT_FALSE(watch_.refusesNavigation("http://live.zentavi.example/player.html", false))
      << "the picked page may go where it likes";
}

TEST_F(ProcessWatchTest, APageFloodingItsOwnNavigationsIsEnded) {
  showPage();
  for (unsigned i = 0; i < 10 * ProcessWatch::kNavigationsPerSecond; ++i) {
    watch_.navigationAsked(true);  // a user's are never counted
    if (i % 100 == 0) clock_.advance(1);
  }
  for (int second = 0; second < 5; ++second) {
    for (unsigned i = 0; i < ProcessWatch::kNavigationsPerSecond; ++i) watch_.navigationAsked(false);
    clock_.advance(1'000);
    answerAll();
  }
  EXPECT_FALSE(ended()) << "a busy page within the rate";
  for (unsigned i = 0; i <= ProcessWatch::kNavigationsPerSecond; ++i) watch_.navigationAsked(false);
  EXPECT_TRUE(ended());
  EXPECT_EQ(watch_.processGone(true), Ending::Hung);
}

TEST_F(ProcessWatchTest, ACrashIsACrashWhateverTheWatchWasDoing) {
  showPage();
  watch_.willNavigate(kPick);
  watch_.pickSent();
  EXPECT_EQ(watch_.processGone(false), Ending::Crashed);
  page_.take();
  clock_.advance(30'000);
  EXPECT_TRUE(page_.calls.empty()) << "nothing is asked of a process that is gone";
}

}  // namespace
}  // namespace zentavi
