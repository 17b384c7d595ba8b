// A channel list that could not be reached comes back by itself once the
// service answers.
#include "tests/blackbox/viewer_fixture.h"

namespace zentavi::test {
namespace {

class ReconnectTest : public ViewerTest {
 protected:
  // Text in the list pane's top part: a page telling the list cannot be
  // reached (the pane is blank before its first load ends).
  bool listShowsText() {
    const Rect c = client();
    for (int y = c.top + 24; y < c.top + 80; y += 2)
      for (int x = c.left + c.width - 200; x < c.left + c.width - 10; x += 2)
        if (const Colour p = this->x().pixel(x, y); p.r + p.g + p.b < 300) return true;
    return false;
  }
};

TEST_F(ReconnectTest, TheListAppearsWhenTheServiceComesUp) {
  start({}, {}, VIEWER_PATH,
        {.through = {}, .environment = {}, .serviceUp = false, .prepare = {}, .media = {}});
  ASSERT_TRUE(waitUntil([&] { return listShowsText(); })) << "the failed list shows nothing";
  startService();
  // Nothing is pressed or clicked: the viewer tries again by itself.
  EXPECT_TRUE(waitUntil([&] { return listReports("list-ready") >= 1; }, 40s));
  pickChannel(1);
  EXPECT_TRUE(service().waitForRequest("play.asp?id=1"));
  EXPECT_EQ(viewerWindows(), 1u);
}

}  // namespace
}  // namespace zentavi::test
