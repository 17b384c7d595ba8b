// A stand-in for the main window as the handlers see it: panes that record
// where they were sent, and controls whose rectangles are plain values.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/controls.h"

namespace zentavi::test {

class FakePane final : public Pane {
 public:
  std::optional<std::string> statusText() const override { return status; }
  void navigate(std::string_view address) override { sentTo.emplace_back(address); }

  std::optional<std::string> status;
  std::vector<std::string> sentTo;
};

class FakeControls final : public Controls {
 public:
  Pane* pane(ControlId id) override {
    if (id == ControlId::ListPane) return hasPanes ? &list : nullptr;
    if (id == ControlId::Player) return hasPanes ? &player : nullptr;
    return nullptr;
  }
  Size clientSize() const override { return client; }
  Rect rect(ControlId id) const override { return rects.count(id) ? rects.at(id) : Rect{}; }
  // Clamped, as the real window stores it; each write is kept in order.
  void setRect(ControlId id, Rect r) override {
    rects[id] = clampRect(r);
    writes.push_back({id, rects[id]});
  }

  struct Write {
    ControlId id;
    Rect rect;
    friend bool operator==(const Write&, const Write&) = default;
  };

  bool hasPanes = true;
  FakePane list;
  FakePane player;
  Size client;
  std::map<ControlId, Rect> rects;
  std::vector<Write> writes;
};

}  // namespace zentavi::test
