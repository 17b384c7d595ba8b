// A clock that moves only when the test moves it, firing the timers that
// fall due in order, and a page that records what the parts did to it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/clock.h"
#include "panes/page_actions.h"

namespace zentavi::test {

class FakeClock final : public Clock {
 public:
  std::int64_t nowMs() const override { return now_; }
  std::uint64_t schedule(unsigned delayMs, Timer& timer) override {
    const std::uint64_t handle = ++lastHandle_;
    due_.emplace(std::pair(now_ + delayMs, handle), &timer);
    return handle;
  }
  void unschedule(std::uint64_t handle) override {
    for (auto it = due_.begin(); it != due_.end(); ++it)
      if (it->first.second == handle) return void(due_.erase(it));
  }

  // Moves the clock on by `ms`, firing each timer at its own time.
  void advance(std::int64_t ms) {
    const std::int64_t until = now_ + ms;
    while (!due_.empty() && due_.begin()->first.first <= until) {
      const auto first = due_.begin();
      now_ = first->first.first;
      Timer* timer = first->second;
      due_.erase(first);
      timer->fire();
    }
    now_ = until;
  }

 private:
  std::int64_t now_ = 1'000'000;
  std::uint64_t lastHandle_ = 0;
  std::map<std::pair<std::int64_t, std::uint64_t>, Timer*> due_;  // (when, handle): in order
};

// What the parts asked of the page, as text: "ask 1", "end", "load U",
// "unreachable U".
class FakePage final : public PageActions {
 public:
  bool responsive = true;
  std::vector<std::string> calls;

  bool processResponsive() const override { return responsive; }
  void ask(unsigned question) override {
    lastQuestion = question;
    calls.push_back("ask " + std::to_string(question));
  }
  void endProcess() override { calls.push_back("end"); }
  void load(const std::string& uri) override { calls.push_back("load " + uri); }
  void showUnreachable(const std::string& uri) override { calls.push_back("unreachable " + uri); }

  // The calls since the last look, then forgets them.
  std::vector<std::string> take() { return std::exchange(calls, {}); }
  bool did(const std::string& call) const {
    for (const std::string& c : calls)
      if (c == call) return true;
    return false;
  }
  unsigned lastQuestion = 0;
};

}  // namespace zentavi::test
