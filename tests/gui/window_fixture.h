// The fixture of every GUI test that builds a main window. It builds the
// window from a description and shows it, and at the end checks that
// destroying it let go of everything it made: the window, each pane's host
// and each engine must be finalized, not merely destroyed.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

#include "base/description.h"
#include "shell/main_window.h"

namespace zentavi::test {

class WindowTest : public ::testing::Test {
 protected:
  // Builds the window of `description`, hidden. A fatal failure when it
  // cannot be built: wrap the call in ASSERT_NO_FATAL_FAILURE in a test body.
  void build(const Description& description);
  // Shows the built window and waits until it is the active window.
  void show();
  // Both of the above.
  void open(const Description& description);

  // Closes what the test left open, destroys the main window and waits until
  // the watched objects are finalized.
  void TearDown() override;

  std::unique_ptr<MainWindow> main_;

 private:
  struct Watch {
    std::string what;
    GObject* object;
    gpointer undisposed;  // a weak pointer: GLib clears it on dispose
    bool finalized = false;
  };
  void watch(gpointer object, std::string what);
  void closeOtherWindows();
  void reportSurvivors();

  std::deque<Watch> watches_;  // GLib holds addresses into it
};

}  // namespace zentavi::test
