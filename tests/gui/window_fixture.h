// The fixture of every GUI test that builds a main window. It builds the
// window from a description and shows it, and at the end checks that
// destroying it let go of everything it made: the window, each pane's host
// and each engine must be finalized, not merely destroyed. A web process of
// the window's that goes away fails the test unless the test expected it.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/description.h"
#include "base/owned.h"
#include "shell/main_window.h"
#include "viewer/window_description.h"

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
  // The viewer's window with its list showing only `listHtml` (the list's
  // own address would race it), loaded once the player has its empty
  // warm-up page.
  void openWithList(const char* listHtml);

  // Closes what the test left open, destroys the main window and waits until
  // the watched objects are finalized.
  void TearDown() override;

  // The test ends web processes, or lets the viewer end them, on purpose.
  void allowWebProcessDeaths() { deathsAllowed_ = true; }
  // Checks at the end that `object` is finalized.
  void watch(gpointer object, std::string what);
  // Fails the test when `engine`'s web process goes away unasked.
  void watchProcess(WebKitWebView* engine);

  std::unique_ptr<MainWindow> main_;
  static constexpr const char* kListBase = "http://live.zentavi.example/";

 private:
  std::array<ControlEntry, kControls.size()> listlessControls_;
  struct Watch {
    std::string what;
    GObject* object;
    gpointer undisposed;  // a weak pointer: GLib clears it on dispose
    bool finalized = false;
  };
  void closeOtherWindows();
  void reportSurvivors();

  std::deque<Watch> watches_;  // GLib holds addresses into it
  std::vector<GObjectPtr<WebKitWebView>> watchedProcesses_;
  std::vector<std::string> deaths_;
  bool deathsAllowed_ = false;
};

}  // namespace zentavi::test
