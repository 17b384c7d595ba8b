// What a handler may do with the main window's controls: the narrow interface
// through which the description's handlers reach them, so that a handler can
// be run against a fake in a unit test.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/geometry.h"

namespace zentavi {

enum class ControlId { WebsiteButton, ListPane, Player };

// A handler answers true/false, or gives no answer (std::nullopt).
using Answer = std::optional<bool>;

// An HTML view as the handlers see it.
class Pane {
 public:
  // A copy of the last status text the engine reported; no text when empty.
  virtual std::optional<std::string> statusText() const = 0;
  // Loads `address` exactly as given; returns at once.
  virtual void navigate(std::string_view address) = 0;

 protected:
  ~Pane() = default;
};

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

class Controls {
 public:
  // The pane of that name, or null when the control is no HTML view.
  virtual Pane* pane(ControlId id) = 0;
  // The main window's client area; before it is mapped, the size it will get.
  virtual Size clientSize() const = 0;
  virtual Rect rect(ControlId id) const = 0;
  // Clamped; the control is there before the call returns, for the next read.
  virtual void setRect(ControlId id, Rect rect) = 0;

 protected:
  ~Controls() = default;
};

using Handler = Answer (*)(Controls&);

}  // namespace zentavi
