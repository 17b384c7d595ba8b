// What a screen reader finds over a real AT-SPI bus: the panes by name and
// role, the control with the focus, and channels it can activate.
#include <algorithm>
#include <ostream>

#include "base/texts.h"
#include "tests/blackbox/viewer_fixture.h"
#include "tests/support/accessibility_bus.h"

namespace zentavi::test {
namespace {

// One accessible as the client prints it.
struct Accessible {
  std::string role, name;
  bool focused = false;
};

// Each line is split at its tabs: the second field is the role, the third the name, and a fourth
// field equal to "focused" marks the focus; the first field is skipped. A line with fewer than
// four fields is dropped, so "0\tlist\tChannels\tfocused" gives {list, Channels, true}, and a line
// without tabs gives nothing.
std::vector<Accessible> parseTree(const std::vector<std::string>& lines) {
  std::vector<Accessible> tree;
  for (const std::string& line : lines) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
      fields.push_back(line.substr(from, tab - from));
    // The text after the last tab is the final field; without this push a line's last column would
    // be lost.
    fields.push_back(line.substr(from));
    if (fields.size() >= 4) tree.push_back({fields[1], fields[2], fields[3] == "focused"});
  }
  return tree;
}

class AccessibilityTest : public ViewerTest {
 protected:
  void startWithScreenReaderBus() {
    Launch launch;
    launch.environment["NO_AT_BRIDGE"] = "";
    // The bus is made here, once the sandbox's root is known, and only the session bus address
    // from its environment reaches the viewer.
    launch.prepare = [this, &launch](const SandboxEnvironment& desktop) {
      bus_ = std::make_unique<AccessibilityBus>(desktop.root() + "/runtime");
      for (const auto& [name, value] : bus_->environment())
        if (name == "DBUS_SESSION_BUS_ADDRESS") launch.environment[name] = value;
    };
    start({}, {}, VIEWER_PATH, launch);
  }
  // The viewer is stopped before the bus it is connected to goes away.
  void TearDown() override {
    ViewerTest::TearDown();
    bus_.reset();
  }
  // The client is asked again on every call, so each result is a fresh reading of the viewer's
  // accessibles.
  std::vector<Accessible> tree() { return parseTree(bus_->ask({"tree", std::to_string(viewer().pid())})); }
  // Waits until the tree holds an accessible of that role and name (and
  // focus, when asked).
  bool shows(const std::string& role, std::string_view name, bool focused = false) {
    // Each poll rereads the whole tree; with focused left false, the focus state is not checked.
    return waitUntil([&] {
      const auto all = tree();
      return std::any_of(all.begin(), all.end(), [&](const Accessible& a) {
        return a.role == role && a.name == name && (!focused || a.focused);
      });
    });
  }
  // One accessible per line, for failure messages.
  std::string dump() {
    std::string text;
    for (const Accessible& a : tree()) text += a.role + " | " + a.name + (a.focused ? " | focused\n" : "\n");
    return text;
  }

  std::unique_ptr<AccessibilityBus> bus_;
};

TEST_F(AccessibilityTest, ThePanesAreNamedForWhatTheyHold) {
  startWithScreenReaderBus();
  ASSERT_TRUE(listReported("list-ready"));
  EXPECT_TRUE(shows("list", kChannelListAccessibleName)) << dump();
  EXPECT_TRUE(shows("video", kPlayerAccessibleName)) << dump();
  EXPECT_TRUE(shows("push button", kWebsiteButtonCaption)) << dump();
  // The link's name is text of the list page, so this passes only if the page's own accessibles
  // appear under the list.
  EXPECT_TRUE(shows("link", "体育频道")) << "the list page's links are inside\n" << dump();
}

struct FocusStep {
  std::vector<std::string> modifiers;  // of Tab
  const char* role;
  std::string_view name;
};
std::ostream& operator<<(std::ostream& out, const FocusStep& s) { return out << s.role << " " << s.name; }

TEST_F(AccessibilityTest, TheControlWithTheFocusReportsIt) {
  startWithScreenReaderBus();
  ASSERT_TRUE(listReported("list-ready"));
  // Three Tabs go from the list to the button to the video; two Shift+Tabs then walk back from the
  // video to the button and the list.
  const FocusStep steps[] = {{{}, "list", kChannelListAccessibleName},
                             {{}, "push button", kWebsiteButtonCaption},
                             {{}, "video", kPlayerAccessibleName},
                             {{"shift"}, "push button", kWebsiteButtonCaption},
                             {{"shift"}, "list", kChannelListAccessibleName}};
  for (const FocusStep& step : steps) {
    x().key("Tab", step.modifiers);
    ASSERT_TRUE(shows(step.role, step.name, true)) << step << "\n" << dump();
    const auto all = tree();
    // Only the three controls' roles are counted, so exactly one of them may hold the focus after
    // each step.
    const auto focusedControls = std::count_if(all.begin(), all.end(), [](const Accessible& a) {
      return a.focused && (a.role == "list" || a.role == "video" || a.role == "push button");
    });
    EXPECT_EQ(focusedControls, 1) << step << "\n" << dump();
  }
}

// The pointer rests on one channel; the screen reader activates another.
TEST_F(AccessibilityTest, AScreenReadersActivationPlaysThatChannel) {
  startWithScreenReaderBus();
  ASSERT_TRUE(listReported("list-ready"));
  // The pointer rests on the first channel, so playing the second proves the activation, not the
  // hover, chose it.
  ASSERT_TRUE(hoverList(listLinkX(), listLinkY(1), "channel1")) << reportLog();
  ASSERT_TRUE(shows("link", "体育频道")) << dump();
  // The client answers a single line "done" once the link's "jump" action ran.
  EXPECT_EQ(bus_->ask({"act", std::to_string(viewer().pid()), "体育频道", "jump"}),
            std::vector<std::string>{"done"});
  ASSERT_TRUE(service().waitForRequest("/play.asp?id=2")) << reportLog();
  ASSERT_TRUE(listReported("playing&id=2")) << reportLog();
  // The resting pointer's channel may have been loaded ahead, out of sight;
  // it never played.
  EXPECT_EQ(listReports("playing&id=1"), 0u);
  EXPECT_EQ(viewerWindows(), 1u);
}

}  // namespace
}  // namespace zentavi::test
