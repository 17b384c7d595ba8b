// What the parts that keep a pane's page on screen may do to its web view.
// The pane implements it over its engine; unit tests record the calls.
#pragma once

#include <string>

namespace zentavi {

class PageActions {
 public:
  // The engine has not found the page's process unresponsive.
  virtual bool processResponsive() const = 0;
  // Asks the page a trivial question; the pane tells the process watch the
  // question's number when the answer comes.
  virtual void ask(unsigned question) = 0;
  // Ends the page's process; the engine reports it as a termination.
  virtual void endProcess() = 0;
  virtual void load(const std::string& uri) = 0;
  // The pane's own short page in place of `uri`, under that address.
  virtual void showUnreachable(const std::string& uri) = 0;

 protected:
  ~PageActions() = default;
};

}  // namespace zentavi
