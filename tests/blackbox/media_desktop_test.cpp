// What a playing channel tells the desktop over a session bus of the test's
// own: it keeps the screen on through the desktop portal while it plays and
// lets go after, and its media controls name the viewer.
#include <glib.h>

#include <filesystem>

#include "base/texts.h"
#include "tests/blackbox/viewer_fixture.h"
#include "tests/support/null_sink.h"
#include "tests/support/session_bus.h"

namespace zentavi::test {
namespace {

// The engine keeps the screen on only for media with sound that does not
// loop, so channel 1 plays such a clip, once, with sound (silence; a tone
// where a test listens). It says twice a second whether it is paused and
// where.
std::string mediaChannel(const std::string& clip, int id) {
  const std::string n = std::to_string(id);
  return "<!DOCTYPE html><html><body style=\"margin:0;background:#c62828\">"
         "<video id=\"video\" src=\"/" +
         clip +
         "\" autoplay></video><script>"
         "function report(e){new Image().src='/report?event='+e+'&id=" +
         n +
         "&t='+Date.now();}"
         "var v=document.getElementById('video');"
         "v.addEventListener('playing',function(){report('playing')});"
         "v.addEventListener('loadeddata',function(){report('loaded')});"
         "setInterval(function(){report('state&paused='+v.paused+'&at='+v.currentTime.toFixed(1))},500);"
         "</script></body></html>";
}

// Channel 3's page plays nothing: picking it replaces a playing channel.
constexpr const char* kQuietChannel =
    "<!DOCTYPE html><html><body style=\"margin:0;background:#c62828\">"
    "<script>new Image().src='/report?event=quiet-ready&t='+Date.now();</script></body></html>";

class MediaDesktopTest : public ViewerTest {
 protected:
  void SetUp() override {
    gchar* folder = g_dir_make_tmp("zentavi-bus-XXXXXX", nullptr);
    ASSERT_NE(folder, nullptr);
    folder_ = folder;
    g_free(folder);
    std::filesystem::create_directory(folder_ + "/service");
    const std::string service = folder_ + "/service/";
    g_file_set_contents((service + "play.asp?id=1").c_str(), mediaChannel("av.webm", 1).c_str(), -1, nullptr);
    g_file_set_contents((service + "play.asp?id=3").c_str(), kQuietChannel, -1, nullptr);
    std::filesystem::copy_file(SOUND_CLIP, service + "av.webm");
    g_file_set_contents((service + "av.webm.http").c_str(), "header Content-Type: video/webm\n", -1, nullptr);
    std::filesystem::copy_file(TONE_CLIP, service + "tone.webm");
    g_file_set_contents((service + "tone.webm.http").c_str(), "header Content-Type: video/webm\n", -1,
                        nullptr);
    bus_ = std::make_unique<SessionBus>();
  }

  void TearDown() override {
    ViewerTest::TearDown();
    portal_.reset();
    bus_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  void startOnTheBus(const std::string& soundServer = "") {
    Launch launch;
    launch.environment["DBUS_SESSION_BUS_ADDRESS"] = bus_->address();
    if (!soundServer.empty()) launch.environment["PULSE_SERVER"] = soundServer;
    start({}, folder_ + "/service", VIEWER_PATH, launch);
  }

  void playChannel(int n) {
    ASSERT_TRUE(listReported("list-ready"));
    pickChannel(n);
    ASSERT_TRUE(listReported("playing&id=" + std::to_string(n))) << reportLog();
  }

  std::string portalLog() const {
    std::string log;
    for (const std::string& e : portal_->events()) log += e + "\n";
    return log;
  }

  std::string folder_;
  std::unique_ptr<SessionBus> bus_;
  std::unique_ptr<StandInPortal> portal_;
};

// The portal's flag for "the session must not go idle", which keeps the
// screen on and the screensaver off.
constexpr int kInhibitIdle = 8;

TEST_F(MediaDesktopTest, ScreenStaysOnWhileAChannelPlaysUntilAPageWithoutMediaReplacesIt) {
  portal_ = std::make_unique<StandInPortal>(*bus_);
  startOnTheBus();
  ASSERT_NO_FATAL_FAILURE(playChannel(1));
  ASSERT_TRUE(waitUntil([&] { return portal_->heldInhibitions().size() == 1; })) << portalLog();
  const std::string inhibit = portal_->events().front();
  EXPECT_TRUE(std::stoi(inhibit.substr(inhibit.find(' ', 8) + 1)) & kInhibitIdle) << inhibit;

  pickChannel(3);
  ASSERT_TRUE(listReported("quiet-ready"));
  EXPECT_TRUE(waitUntil([&] { return portal_->heldInhibitions().empty(); })) << portalLog();
}

TEST_F(MediaDesktopTest, ScreenIsLetGoWhenTheViewerCloses) {
  portal_ = std::make_unique<StandInPortal>(*bus_);
  startOnTheBus();
  ASSERT_NO_FATAL_FAILURE(playChannel(1));
  ASSERT_TRUE(waitUntil([&] { return portal_->heldInhibitions().size() == 1; })) << portalLog();

  x().key("Escape");
  expectExitsWith(0);
  EXPECT_TRUE(waitUntil([&] { return portal_->heldInhibitions().empty(); })) << portalLog();
}

// A channel loaded ahead while the pointer rests on it waits out of sight,
// paused: the engine would count its muted media as keeping the screen on,
// and show it in the desktop's media controls. Both follow the channel on
// screen.
TEST_F(MediaDesktopTest, AChannelPreparedOutOfSightClaimsNeitherScreenNorMediaControls) {
  portal_ = std::make_unique<StandInPortal>(*bus_);
  startOnTheBus();
  ASSERT_TRUE(listReported("list-ready"));
  ASSERT_TRUE(hoverList(listLinkX(), listLinkY(1), "channel1"));
  // A second and a half of the page's own word, before any click.
  ASSERT_TRUE(listReported("state", 3)) << "not prepared while the pointer rested\n" << reportLog();
  EXPECT_EQ(listReports("state&paused=false"), 0u) << reportLog();
  EXPECT_TRUE(portal_->heldInhibitions().empty()) << portalLog();
  const std::string prefix = "org.mpris.MediaPlayer2.";
  EXPECT_TRUE(bus_->namesStartingWith(prefix).empty());

  x().click(listLinkX(), listLinkY(1));
  EXPECT_TRUE(waitUntil([&] { return portal_->heldInhibitions().size() == 1; })) << portalLog();
  EXPECT_TRUE(waitUntil([&] { return bus_->namesStartingWith(prefix).size() == 1; }));
}

// What the user hears, at a sound server of the test's own: nothing of a
// channel loaded ahead, and after a pick only the channel picked.
TEST_F(MediaDesktopTest, AChannelPreparedOutOfSightIsNotHeardAndAPickedOneAloneIs) {
  for (int tone : {1, 2})
    g_file_set_contents((folder_ + "/service/play.asp?id=" + std::to_string(tone)).c_str(),
                        mediaChannel("tone.webm", tone).c_str(), -1, nullptr);
  NullSink sink;
  ASSERT_FALSE(sink.address().empty()) << "no sound server";
  startOnTheBus(sink.address());
  ASSERT_TRUE(listReported("list-ready"));
  ASSERT_TRUE(hoverList(listLinkX(), listLinkY(1), "channel1"));
  ASSERT_TRUE(listReported("loaded&id=1")) << "not prepared\n" << reportLog();
  EXPECT_EQ(sink.loudestSampleOver(1500), 0);
  EXPECT_EQ(sink.playingStreams(), 0);

  x().click(listLinkX(), listLinkY(1));
  ASSERT_TRUE(listReported("playing&id=1")) << reportLog();
  EXPECT_TRUE(waitUntil([&] { return sink.loudestSampleOver(300) > 1000; })) << "the pick is not heard";
  EXPECT_EQ(sink.playingStreams(), 1);

  // Another channel prepared while this one plays adds nothing to what is
  // heard; picked, it replaces it.
  ASSERT_TRUE(hoverList(listLinkX(), listLinkY(2), "channel2"));
  ASSERT_TRUE(listReported("loaded&id=2")) << "not prepared\n" << reportLog();
  EXPECT_FALSE(waitUntil([&] { return sink.playingStreams() != 1; }, 1500ms))
      << "only the channel on screen is heard";
  x().click(listLinkX(), listLinkY(2));
  ASSERT_TRUE(listReported("playing&id=2")) << reportLog();
  EXPECT_TRUE(waitUntil([&] { return sink.playingStreams() == 1 && sink.loudestSampleOver(300) > 1000; }));
}

// Many services play in a frame of another site. The pick's call reaches
// only the top page; the frame plays once the page is shown: that channel
// too is silent until picked, and plays when it is.
TEST_F(MediaDesktopTest, AChannelPlayingInAFrameOfAnotherSiteWaitsForItsPickToo) {
  const std::string service = folder_ + "/service/";
  g_file_set_contents((service + "framed.html").c_str(), mediaChannel("tone.webm", 2).c_str(), -1, nullptr);
  g_file_set_contents((service + "play.asp?id=2").c_str(),
                      "<!DOCTYPE html><html><body style=\"margin:0;background:#c62828\">"
                      "<iframe src=\"http://player.zentavi.example/framed.html\" allow=\"autoplay\" "
                      "style=\"border:0;width:400px;height:300px\"></iframe></body></html>",
                      -1, nullptr);
  NullSink sink;
  ASSERT_FALSE(sink.address().empty()) << "no sound server";
  startOnTheBus(sink.address());
  ASSERT_TRUE(listReported("list-ready"));
  ASSERT_TRUE(hoverList(listLinkX(), listLinkY(2), "channel2"));
  // A second and a half of the frame's own word, before any click.
  ASSERT_TRUE(listReported("state", 3)) << "not prepared while the pointer rested\n" << reportLog();
  EXPECT_EQ(listReports("state&paused=false"), 0u) << reportLog();
  EXPECT_EQ(sink.playingStreams(), 0);

  x().click(listLinkX(), listLinkY(2));
  ASSERT_TRUE(listReported("playing&id=2")) << reportLog();
  EXPECT_TRUE(waitUntil([&] { return sink.loudestSampleOver(300) > 1000; })) << "the pick is not heard";
}

TEST_F(MediaDesktopTest, MediaControlsNameTheViewer) {
  startOnTheBus();
  ASSERT_NO_FATAL_FAILURE(playChannel(1));
  const std::string prefix = "org.mpris.MediaPlayer2.";
  std::vector<std::string> players;
  ASSERT_TRUE(waitUntil([&] { return !(players = bus_->namesStartingWith(prefix)).empty(); }));
  ASSERT_EQ(players.size(), 1u);
  EXPECT_TRUE(players[0].starts_with(prefix + kApplicationId + ".")) << players[0];

  const std::string properties =
      bus_->gdbus({"call", "--session", "--dest", players[0], "--object-path", "/org/mpris/MediaPlayer2",
                   "--method", "org.freedesktop.DBus.Properties.GetAll", "org.mpris.MediaPlayer2"});
  EXPECT_NE(properties.find("'Identity': <'Zentavi Web TV'>"), std::string::npos) << properties;
  // WebKitGTK 2.50 answers DesktopEntry with "" whatever the application
  // says; should it ever fill it, it must name the installed entry.
  EXPECT_TRUE(properties.find("'DesktopEntry': <''>") != std::string::npos ||
              properties.find("'DesktopEntry': <'" + std::string(kApplicationId) + "'>") != std::string::npos)
      << properties;
}

}  // namespace
}  // namespace zentavi::test
