// Every kind of stream the demo's channels use plays as soon as the channel
// is picked in the list, with sound, and keeps playing: no click in the
// player is needed.
#include <ostream>

#include "tests/blackbox/viewer_fixture.h"

namespace zentavi::test {
namespace {

struct Format {
  const char* name;
  int channel;  // in the demo's list
};
std::ostream& operator<<(std::ostream& out, const Format& f) {
  return out << f.name << " (channel " << f.channel << ")";
}

class FormatTest : public ViewerTest, public ::testing::WithParamInterface<Format> {
 protected:
  // The page reports its media element's currentTime every second.
  std::vector<std::pair<long long, double>> times(int channel) {
    std::vector<std::pair<long long, double>> found;
    const std::string event = "event=time&id=" + std::to_string(channel) + "&t=";
    for (const Request& r : service().requestsFor(event)) {
      const auto at = r.uri.find(event) + event.size();
      found.emplace_back(r.microseconds, std::stod(r.uri.substr(at)));
    }
    return found;
  }
};

TEST_P(FormatTest, APickedChannelPlaysAtOnceAndKeepsPlaying) {
  const int channel = GetParam().channel;
  Launch launch;
  launch.media = DEMO_MEDIA;
  start({}, DEMO_SITE, VIEWER_PATH, launch);
  ASSERT_TRUE(listReported("list-ready")) << reportLog();
  pickChannel(channel);
  const std::string id = "&id=" + std::to_string(channel);
  ASSERT_TRUE(listReported("playing" + id)) << reportLog();
  EXPECT_EQ(listReports("autoplay-refused" + id), 0u) << "it plays, but muted";
  // From the first time reported after playing, 4 s on the service's clock.
  std::pair<long long, double> first{0, 0};
  ASSERT_TRUE(waitUntil([&] {
    const auto t = times(channel);
    if (t.empty()) return false;
    first = t.back();
    return true;
  }));
  std::pair<long long, double> later{0, 0};
  ASSERT_TRUE(waitUntil([&] {
    const auto t = times(channel);
    later = t.back();
    return later.first - first.first >= 4'000'000;
  }));
  EXPECT_GE(later.second - first.second, 3.0) << reportLog();
  EXPECT_EQ(listReports("error" + id), 0u) << reportLog();
  EXPECT_EQ(viewerWindows(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Demo, FormatTest,
                         ::testing::Values(Format{"LiveHlsTsThroughHlsJs", 1},
                                           Format{"LiveHlsFmp4ThroughHlsJs", 2},
                                           Format{"ProgressiveMp4WithSound", 3}, Format{"EndlessRadio", 4},
                                           Format{"LiveHlsTsInANativeVideoElement", 5}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace zentavi::test
