#include "panes/process_watch.h"

#include <utility>

namespace zentavi {

ProcessWatch::ProcessWatch(PageActions& page, Clock& clock)
    : page_(page), clock_(clock), nextQuestion_(clock), unresponsive_(clock), pickGuard_(clock) {
  askEveryFewSeconds();
}

// A page that does not answer at once (a script dialog that keeps coming
// back, a busy loop, a stuck media pipeline) would hold the new address back
// for good: its process is ended and the address loads in a fresh one.
void ProcessWatch::willNavigate() {
  if (!showsPage_ || processGone_) return;
  if (!page_.processResponsive()) return end(Ending::BeforePick);
  guardPick();
}

// Until the new page has loaded, each question must be answered within the
// limit: the old page may hold the process after it was first answered too
// (a looping video's pipeline was seen to block it 7 s while it went).
void ProcessWatch::guardPick() {
  pickQuestion_ = questionsAsked_ + 1;
  pickAnswered_ = false;
  ask();
  pickGuard_.start(kPickAnswerMs, [this] {
    if (pickAnswered_) return guardPick();
    end(Ending::StuckPick);
  });
}

void ProcessWatch::loadStarted() { processGone_ = false; }

void ProcessWatch::committed() {
  showsPage_ = true;
  processGone_ = false;
}

void ProcessWatch::loadFinished() { pickGuard_.cancel(); }

void ProcessWatch::answered(unsigned question) {
  unanswered_ = 0;
  if (question >= pickQuestion_) pickAnswered_ = true;
}

void ProcessWatch::responsivenessChanged(bool responsive) {
  if (responsive) return unresponsive_.cancel();
  if (unresponsive_.pending()) return;
  unresponsive_.start(kUnresponsiveLimitMs, [this] {
    if (!processGone_ && !page_.processResponsive()) end(Ending::Hung);
  });
}

Ending ProcessWatch::processGone(bool endedByViewer) {
  unresponsive_.cancel();
  pickGuard_.cancel();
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
