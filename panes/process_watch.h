// Watches a pane's web process, since the engine notices a frozen process
// only when it sends it something, and nothing is sent to a pane nobody
// touches:
// - the page is asked a trivial question every few seconds; one that leaves
//   it unanswered too long, or that the engine finds unresponsive too long,
//   has its process ended, as a hang;
// - a new address sent to a page that does not answer at once, or that
//   keeps the new page from starting (window.stop(), document.open() in a
//   loop) or cancels it, ends its process, so a pick always wins;
// - a page that floods the pane with navigations of its own (a hash changed
//   thousands of times a second) is ended before it swamps the window.
// It decides; the pane connects the engine's signals and tells it what
// happened.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "panes/page_actions.h"

namespace zentavi {

// How a pane's web process went away.
enum class Ending {
  Crashed,     // not by the viewer: a crash, a kill, the memory bound
  Hung,        // ended for not answering: its page comes back later
  BeforePick,  // ended just before a new address, which then loads
  StuckPick,   // ended because it held up the last address sent: load that now
};

class ProcessWatch {
 public:
  // `saturated` tells whether every processor of the machine is taken now.
  ProcessWatch(PageActions& page, Clock& clock, std::function<bool()> saturated);
  ProcessWatch(const ProcessWatch&) = delete;
  ProcessWatch& operator=(const ProcessWatch&) = delete;

  // How long a web process may stay unresponsive (after the engine noticed,
  // itself a few seconds) before it is ended.
  static constexpr unsigned kUnresponsiveLimitMs = 3'000;
  // How often the page is asked whether it still answers, and how long a
  // question may stay unanswered before its process counts as stuck: a
  // frozen pane is back within 10 s, while a heavy page that blocks for a
  // second or two on a small machine is left alone.
  static constexpr unsigned kQuestionIntervalMs = 2'000;
  static constexpr std::int64_t kUnansweredLimitMs = 6'000;
  // How long a page may take to answer from when a new address is sent to
  // it until the new page has loaded (asked each time it answers).
  static constexpr unsigned kPickAnswerMs = 1'000;
  // Through the first seconds of a start, the page is asked twice a second
  // and may take 1.5 s to answer: a start that hangs is loaded again within
  // 2 s, instead of the 6 to 8 s of the usual watch. Healthy starts answered
  // within 53 ms (p99 45 ms) on two busy cores, the hostile pages' within
  // 387 ms. On a machine with more tasks ready to run than processors they
  // took up to 2 s (p90 1.25 s), so there a page over these limits is left
  // to the usual watch while the machine stays so busy.
  static constexpr unsigned kStartQuestionMs = 500;
  static constexpr std::int64_t kStartAnswerMs = 1'500;
  static constexpr std::int64_t kStartWatchMs = 10'000;
  // How long a pick's load may take to start: measured within 7 ms of the
  // request in every pick of the black-box tests on two busy cores; a page
  // that stops it never lets it start.
  static constexpr unsigned kPickStartMs = 250;
  // Navigations a page may start by itself (no user gesture) in a second.
  static constexpr unsigned kNavigationsPerSecond = 200;

  // Just before the pane is sent to `address`; ends a process that the
  // engine already finds unresponsive.
  void willNavigate(std::string_view address);
  // Just after: from here the pick is guarded until its page has loaded.
  void pickSent();
  void loadStarted();
  void committed();
  void loadFinished();
  // A page made ahead is now the pane's: its start is watched as a pick's.
  void watchStart();
  // A load failed; `byNetwork` when the network or the server failed it.
  void loadFailed(bool byNetwork);
  // The pane refused the answer to the address it was sent (it would have
  // been a download): the load fails by the pane's will and the page stays.
  void responseRefused();
  // The page asked to go somewhere, `byUser` when a user's gesture did.
  void navigationAsked(bool byUser);
  // Until the pick's page has come, the old page may go nowhere of its own:
  // a page that navigates itself in a loop would replace the pick. True for
  // a request of the old page that must be refused.
  bool refusesNavigation(std::string_view uri, bool redirect) const;
  void answered(unsigned question);
  void responsivenessChanged(bool responsive);
  // The process went away; `endedByViewer` when the engine says the viewer
  // asked for it. Returns how, for the reloader.
  Ending processGone(bool endedByViewer);

 private:
  void askEveryFewSeconds();
  void ask();
  void guardPick();
  void guard();
  void end(Ending why);
  bool pickStopped() const;

  PageActions& page_;
  Clock& clock_;
  std::function<bool()> saturated_;
  Timer nextQuestion_;
  Timer unresponsive_;
  Timer pickGuard_;
  Timer pickStart_;
  bool showsPage_ = false;    // a page committed, and its process lives
  bool processGone_ = false;  // died, and nothing loaded since
  Ending ending_ = Ending::Crashed;
  unsigned questionsAsked_ = 0;
  unsigned unanswered_ = 0;             // questions asked since the last answer
  std::int64_t unansweredSinceMs_ = 0;  // when the first of them was asked
  unsigned awaited_ = 0;                // the guard's oldest unanswered question; 0: none
  std::int64_t awaitedSinceMs_ = 0;     // when it was asked
  std::int64_t watchedSinceMs_ = 0;     // when the start being watched began
  bool startToWatch_ = false;           // an address was sent: watch the page that commits
  std::string pick_;                    // the address being guarded; empty when none
  bool pickStarted_ = false;            // its load has started
  bool pickCommitted_ = false;          // and its page has committed
  bool pickRefused_ = false;            // its answer was refused by the pane
  std::int64_t navigationsSinceMs_ = 0;
  unsigned navigations_ = 0;  // by the page itself, since then
};

}  // namespace zentavi
