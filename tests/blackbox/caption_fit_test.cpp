// The website button's caption at the desktop's usual fonts and scales: on
// one line, and nothing of it outside the 211x24 button.
#include <glib.h>

#include <filesystem>
#include <ostream>

#include "tests/blackbox/viewer_fixture.h"
#include "tests/service/pages.h"

namespace zentavi::test {
namespace {

constexpr Rect kButton{796, 0, 211, 24};  // in the client area, at scale 1

struct Desktop {
  const char* font;  // gtk-font-name
  int scale;         // GDK_SCALE
};
std::ostream& operator<<(std::ostream& out, const Desktop& d) { return out << d.font << " x" << d.scale; }

// The caption's ink: a dark grey. The button's face is light, the panes
// around it white (the player), green (the list) or the list's white text.
bool isInk(const Colour& c) {
  const int high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
  return high < 140 && high - low < 40;
}

class CaptionFitTest : public ViewerTest, public ::testing::WithParamInterface<Desktop> {
 protected:
  void startAt(const Desktop& desktop) {
    Launch launch;
    launch.environment["GDK_SCALE"] = std::to_string(desktop.scale);
    launch.prepare = [font = std::string(desktop.font)](const SandboxEnvironment& env) {
      const std::string folder = env.root() + "/config/gtk-3.0";
      std::filesystem::create_directories(folder);
      const std::string settings = "[Settings]\ngtk-font-name=" + font + "\n";
      g_file_set_contents((folder + "/settings.ini").c_str(), settings.c_str(), -1, nullptr);
    };
    start({.width = 1100 * desktop.scale, .height = 700 * desktop.scale, .windowManager = true}, {},
          VIEWER_PATH, launch);
  }

  // Ink in a rectangle of the client area (device pixels): its count and the
  // rows it spans.
  struct Ink {
    int count = 0, top = 1 << 20, bottom = -1;
  };
  Ink inkIn(Rect r) {
    Ink ink;
    for (int y = r.top; y < r.top + r.height; ++y)
      for (int x = r.left; x < r.left + r.width; ++x)
        if (isInk(this->x().pixel(screenX(x), screenY(y)))) {
          ++ink.count;
          ink.top = std::min(ink.top, y);
          ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
  }
};

TEST_P(CaptionFitTest, TheCaptionStaysOnOneLineInsideTheButton) {
  const Desktop& desktop = GetParam();
  const int s = desktop.scale;
  startAt(desktop);
  ASSERT_TRUE(listReported("list-ready"));
  const Rect button{kButton.left * s, 0, kButton.width * s, kButton.height * s};
  // Once the list is drawn the area below the button shows it.
  ASSERT_TRUE(waitUntil(
      [&] { return x().pixel(screenX(900 * s), screenY(28 * s)).near(colourFromHex(kListColour)); }));
  Ink inside, below, left, right;
  const bool fits = waitUntil(
      [&] {
        inside = inkIn({button.left + s, button.top + s, button.width - 2 * s, button.height - 2 * s});
        below = inkIn({button.left - 8 * s, button.height, client().width - button.left + 8 * s, 12 * s});
        left = inkIn({button.left - 16 * s, 0, 16 * s, button.height});
        right = inkIn(
            {button.left + button.width, 0, client().width - button.left - button.width, button.height});
        return inside.count > 0 && below.count == 0 && left.count == 0 && right.count == 0;
      },
      5s);
  EXPECT_TRUE(fits) << "ink inside " << inside.count << ", below " << below.count << ", left " << left.count
                    << ", right " << right.count;
  // One line: the ink is no taller than three quarters of the button.
  EXPECT_GT(inside.count, 0);
  EXPECT_LE(inside.bottom - inside.top + 1, button.height * 3 / 4)
      << "rows " << inside.top << " to " << inside.bottom;
}

INSTANTIATE_TEST_SUITE_P(Fonts, CaptionFitTest,
                         ::testing::Values(Desktop{"DejaVu Sans 11", 1}, Desktop{"Cantarell 11", 1},
                                           Desktop{"Noto Sans 10", 1}, Desktop{"DejaVu Sans 11", 2},
                                           Desktop{"DejaVu Sans 16", 1}),
                         [](const auto& p) {
                           std::string name =
                               std::string(p.param.font) + "Scale" + std::to_string(p.param.scale);
                           std::erase(name, ' ');
                           return name;
                         });

}  // namespace
}  // namespace zentavi::test
