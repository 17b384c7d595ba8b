/*
 * Tests EventDelivery, which calls one handler for an event unless delivery is suspended, then
 * reports whether the handler ran and whether its answer cancels a new window. Suspension works as
 * a counter: each suspend needs its own resume before delivery starts again, and resumes past zero
 * are ignored.
 */
#include "base/events.h"

#include <gtest/gtest.h>

namespace zentavi {
namespace {

// Counts calls, so a test can tell a skipped handler from one that ran.
struct Calls {
  int count = 0;
};
Answer answersFalse(Calls& c) {
  ++c.count;
  return false;
}
Answer answersTrue(Calls& c) {
  ++c.count;
  return true;
}
Answer answersNothing(Calls& c) {
  ++c.count;
  return std::nullopt;
}

TEST(EventDelivery, OnlyAHandlerThatRanAndAnsweredFalseCancelsANewWindow) {
  struct Case {
    Answer (*handler)(Calls&);
    bool suspended;
    bool handled;
    bool cancels;
  };
  // A null handler and a suspended delivery both leave handled false. Among the handlers that run,
  // only an answer of false cancels: true and no answer do not.
  const Case cases[] = {
      {answersFalse, false, true, true},    {answersTrue, false, true, false},
      {answersNothing, false, true, false}, {nullptr, false, false, false},
      {answersFalse, true, false, false},
  };
  for (const Case& c : cases) {
    EventDelivery delivery;
    if (c.suspended) delivery.suspend();
    Calls calls;
    const Outcome outcome = delivery.raise(c.handler, calls);
    EXPECT_EQ(outcome.handled, c.handled);
    EXPECT_EQ(outcome.cancelsNewWindow(), c.cancels);
    EXPECT_EQ(calls.count, c.handled ? 1 : 0);
  }
}

TEST(EventDelivery, SuspensionsNestAndResumingNeverGoesBelowZero) {
  EventDelivery delivery;
  Calls calls;
  delivery.resume();  // below zero would leave the next suspend without effect
  delivery.suspend();
  delivery.suspend();
  delivery.resume();
  // Two suspends and one resume: still suspended.
  EXPECT_FALSE(delivery.raise(answersFalse, calls).handled);
  delivery.resume();
  EXPECT_TRUE(delivery.raise(answersFalse, calls).handled);
  // Once the count is back at zero, a single suspend takes effect at once.
  delivery.suspend();
  EXPECT_FALSE(delivery.raise(answersFalse, calls).handled);
  // Only the one raise made while delivery was not suspended called the handler.
  EXPECT_EQ(calls.count, 1);
}

}  // namespace
}  // namespace zentavi
