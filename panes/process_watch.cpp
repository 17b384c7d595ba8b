#include "panes/process_watch.h"

#include <utility>

namespace zentavi {

ProcessWatch::ProcessWatch(PageActions& page, Clock& clock, std::function<bool()> saturated)
    : page_(page),
      clock_(clock),
      saturated_(std::move(saturated)),
      nextQuestion_(clock),
      unresponsive_(clock),
      pickGuard_(clock),
      pickStart_(clock) {
  askEveryFewSeconds();
}

// A page that does not answer at once (a script dialog that keeps coming
// back, a busy loop, a stuck media pipeline) would hold the new address back
// for good: its process is ended and the address loads in a fresh one.
void ProcessWatch::willNavigate(std::string_view address) {
  pickGuard_.cancel();
  pickStart_.cancel();
  pick_.clear();
  startToWatch_ = true;
  if (!showsPage_ || processGone_) return;
  if (!page_.processResponsive()) return end(Ending::BeforePick);
  pick_ = address;
  pickStarted_ = false;
  pickCommitted_ = false;
  pickRefused_ = false;
}

// The first question goes after the load, so a page stuck in the leaving
// is caught at the first second.
void ProcessWatch::pickSent() {
  if (pick_.empty()) return;
  watchedSinceMs_ = clock_.nowMs();
  guardPick();
  pickStart_.start(kPickStartMs, [this] {
    if (!pickStarted_) end(Ending::StuckPick);
  });
}

// Until the new page has loaded, and through the first seconds of its
// start, each question must be answered within the limit: the old page may
// hold the process after it was first answered too (a looping video's
// pipeline was seen to block it 7 s while it went), and the engine's media
// start now and then hangs the new page's process for good. And the load
// must have started: a page that stops it before it starts answers every
// question and never lets it through.
void ProcessWatch::guardPick() {
  awaited_ = 0;
  guard();
}

void ProcessWatch::guard() {
  if (awaited_ == 0) {
    ask();
    awaited_ = questionsAsked_;
    awaitedSinceMs_ = clock_.nowMs();
  }
  const bool loading = !pick_.empty();
  pickGuard_.start(loading ? kPickAnswerMs : kStartQuestionMs, [this] {
    const std::int64_t now = clock_.nowMs();
    const std::int64_t limit = pick_.empty() ? kStartAnswerMs : kPickAnswerMs;
    if (!pickStarted_) return end(Ending::StuckPick);
    // Where every processor is taken, a healthy page can be this slow: it is
    // ended once the machine has room and it still has not answered, or by
    // the usual watch.
    if (awaited_ != 0 && now - awaitedSinceMs_ >= limit && !saturated_()) return end(Ending::StuckPick);
    if (!pick_.empty() || now - watchedSinceMs_ < kStartWatchMs) guard();
  });
}

// A page the viewer sent the pane to, or one made ahead and now shown, is
// starting: a hang is caught within 2 s. A page reloaded after a hang is
// not watched so, and a slow page gets one retry at most.
void ProcessWatch::watchStart() {
  startToWatch_ = false;
  pickStarted_ = true;
  if (pickGuard_.pending()) return;
  watchedSinceMs_ = clock_.nowMs();
  guardPick();
}

void ProcessWatch::loadStarted() {
  processGone_ = false;
  pickStarted_ = true;
  pickStart_.cancel();
}

// A page's document.open() or window.stop() after the new load started
// cancels it, or interrupts it while its answer is being weighed: the pick
// is sent again in a process of its own. (An earlier load that the pick
// itself replaced ends before the pick's load starts.) A failure of the
// network (no network, a refused connection) is the pick's answer, which
// the engine shows, and so is an answer the pane refused. Whatever else
// fails the pick costs at most a fresh process.
void ProcessWatch::loadFailed(bool byNetwork) {
  if (!pickStopped()) return;
  if (!byNetwork && !pickRefused_) return end(Ending::StuckPick);
  pickGuard_.cancel();
  pick_.clear();
}

void ProcessWatch::responseRefused() { pickRefused_ = true; }

bool ProcessWatch::pickStopped() const {
  return !pick_.empty() && pickStarted_ && !pickCommitted_ && pickGuard_.pending();
}

bool ProcessWatch::refusesNavigation(std::string_view uri, bool redirect) const {
  return !pick_.empty() && !pickCommitted_ && !redirect && uri != pick_;
}

void ProcessWatch::navigationAsked(bool byUser) {
  if (byUser || processGone_) return;
  const std::int64_t now = clock_.nowMs();
  if (now - navigationsSinceMs_ >= 1'000) {
    navigationsSinceMs_ = now;
    navigations_ = 0;
  }
  if (++navigations_ == kNavigationsPerSecond + 1) end(Ending::Hung);
}

void ProcessWatch::committed() {
  pickCommitted_ = true;
  showsPage_ = true;
  processGone_ = false;
  if (startToWatch_) watchStart();
}

// A pick whose load ends before its page committed was stopped. One that
// has come is free to go anywhere; the guard watches its start on.
void ProcessWatch::loadFinished() {
  if (pickStopped()) return end(Ending::StuckPick);
  if (!pickStarted_) return;
  pick_.clear();
}

void ProcessWatch::answered(unsigned question) {
  unanswered_ = 0;
  if (question >= awaited_) awaited_ = 0;
}

void ProcessWatch::responsivenessChanged(bool responsive) {
  if (responsive) return unresponsive_.cancel();
  if (unresponsive_.pending()) return;
  unresponsive_.start(kUnresponsiveLimitMs, [this] {
    if (!processGone_ && !page_.processResponsive()) end(Ending::Hung);
  });
}

Ending ProcessWatch::processGone(bool endedByViewer) {
  startToWatch_ = false;
  unresponsive_.cancel();
  pickGuard_.cancel();
  pickStart_.cancel();
  pick_.clear();
  unanswered_ = 0;
  processGone_ = true;
  const Ending why = std::exchange(ending_, Ending::Crashed);
  return endedByViewer ? why : Ending::Crashed;
}

// A question left unanswered too long means the page's process is stuck.
void ProcessWatch::askEveryFewSeconds() {
  nextQuestion_.start(kQuestionIntervalMs, [this] {
    const bool asking = showsPage_ && !processGone_;
    if (asking && unanswered_ != 0 && clock_.nowMs() - unansweredSinceMs_ >= kUnansweredLimitMs)
      end(Ending::Hung);
    else if (asking)
      ask();
    askEveryFewSeconds();
  });
}

void ProcessWatch::ask() {
  if (unanswered_++ == 0) unansweredSinceMs_ = clock_.nowMs();
  page_.ask(++questionsAsked_);
}

void ProcessWatch::end(Ending why) {
  ending_ = why;
  page_.endProcess();
}

}  // namespace zentavi
