// Nothing a page does traps the user, touches their files or leaves the
// channel list dead. Each case serves a hostile or broken page, does what a
// user would, and ends the same way: a fresh pick plays, the main window is
// the viewer's only window, nothing in the user's folders changed, and Esc
// closes the viewer with status 0.
#include <glib/gstdio.h>
#include <signal.h>

#include <filesystem>
#include <map>
#include <ostream>

#include "tests/blackbox/viewer_fixture.h"
#include "tests/support/process_tree.h"

namespace zentavi::test {
namespace {

namespace fs = std::filesystem;

// What a user keeps: the names two attachments below will also carry.
const std::pair<const char*, const char*> kUserFiles[] = {
    {"home/notes.txt", "my own notes"},
    {"home/photo.jpg", "my own photo"},
    {"home/Downloads/notes.txt", "my downloaded notes"},
    {"config/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"},
};

// Every file under the user's folders, with its size and time of change.
// GStreamer's registry is a cache the engine's media start needs, and is kept.
using Snapshot = std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>>;
Snapshot snapshot(const std::string& root) {
  Snapshot files;
  for (const char* folder : {"home", "config", "data", "cache"}) {
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(root + "/" + folder, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
      const std::string name = fs::relative(it->path(), root).string();
      if (name.rfind("cache/gstreamer-1.0", 0) == 0 || !it->is_regular_file()) continue;
      files[name] = {it->file_size(), it->last_write_time()};
    }
  }
  return files;
}

std::string differences(const Snapshot& before, const Snapshot& after) {
  std::string text;
  for (const auto& [name, stamp] : after)
    if (!before.count(name))
      text += "created " + name + "\n";
    else if (before.at(name) != stamp)
      text += "changed " + name + "\n";
  for (const auto& [name, stamp] : before)
    if (!after.count(name)) text += "deleted " + name + "\n";
  return text;
}

class HostilePageTest;
struct HostileCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // served instead of the built-in pages
  void (*act)(HostilePageTest&);
};
std::ostream& operator<<(std::ostream& out, const HostileCase& c) { return out << c.name; }

class HostilePageTest : public ViewerTest, public ::testing::WithParamInterface<HostileCase> {
 public:
  // The cases' actions are free functions of the table.
  using ViewerTest::allowWebProcessDeaths;
  using ViewerTest::client;
  using ViewerTest::listReported;
  using ViewerTest::listReports;
  using ViewerTest::pickChannel;
  using ViewerTest::reportLog;
  using ViewerTest::service;
  using ViewerTest::viewer;
  using ViewerTest::viewerWindows;

  void SetUp() override {
    gchar* dir = g_dir_make_tmp("zentavi-hostile-XXXXXX", nullptr);
    root_ = dir;
    g_free(dir);
    for (const auto& [name, content] : GetParam().files)
      g_file_set_contents((root_ + "/" + name).c_str(), content.data(), static_cast<gssize>(content.size()),
                          nullptr);
  }
  void TearDown() override {
    ViewerTest::TearDown();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  void startWithUserFiles() {
    Launch launch;
    launch.prepare = [this](const SandboxEnvironment& desktop) {
      for (const auto& [name, content] : kUserFiles) {
        const std::string path = desktop.root() + "/" + name;
        fs::create_directories(fs::path(path).parent_path());
        g_file_set_contents(path.c_str(), content, -1, nullptr);
      }
      before_ = snapshot(desktop.root());
    };
    start({}, root_, VIEWER_PATH, launch);
  }
  void pickAndWaitUntilReady(int channel) {
    pickChannel(channel);
    ASSERT_TRUE(listReported("channel-ready&id=" + std::to_string(channel))) << reportLog();
  }
  void click(int clientX, int clientY) { x().click(screenX(clientX), screenY(clientY)); }
  bool fullscreen() { return client().width == 1280 && client().height == 1024; }
  pid_t playerProcess() {
    const auto p = webProcessesOf(viewer().pid());
    return p.size() == 2 ? p[1] : 0;  // the list's starts first
  }

  Snapshot before_;

 private:
  std::string root_;
};

TEST_P(HostilePageTest, LeavesTheViewerUsableAndTheUsersFilesAlone) {
  startWithUserFiles();
  // A list that fails at first is tried again after 5 s, then 10 s.
  ASSERT_TRUE(waitUntil([&] { return listReports("list-ready") >= 1; }, 45s)) << reportLog();
  GetParam().act(*this);
  if (HasFatalFailure()) return;

  const auto clicked = g_get_monotonic_time();
  pickChannel(2);
  ASSERT_TRUE(listReported("playing&id=2")) << reportLog();
  const auto requested = service().requestsFor("play.asp?id=2").front().microseconds;
  std::printf("pick to request: %.0f ms\n", static_cast<double>(requested - clicked) / 1000);
  EXPECT_EQ(viewerWindows(), 1u) << "a window of the engine's own is open";
  EXPECT_EQ(differences(before_, snapshot(sandbox().root())), "");
  x().key("Escape");
  expectExitsWith(0);
}

// A channel page whose script reports `event` once it has run.
std::string channelPage(const std::string& body, const std::string& script) {
  return "<!DOCTYPE html><html><head><meta charset='utf-8'><style>body{margin:0;background:#c62828}</style>"
         "</head><body>" +
         body +
         "<script>function report(e){new Image().src='/report?event='+e+'&id=1&t='+Date.now();}"
         "addEventListener('load',function(){report('channel-ready')});" +
         script + "</script></body></html>";
}

const std::string kAttachment = "header Content-Disposition: attachment; filename=\"";

const HostileCase kCases[] = {
    {"AnOrdinarySession", {}, [](HostilePageTest& t) { t.pickAndWaitUntilReady(1); }},
    {"AChannelThatIsAnAttachment",
     {{"play.asp?id=1", "not my notes"}, {"play.asp?id=1.http", kAttachment + "notes.txt\"\n"}},
     [](HostilePageTest& t) {
       t.pickChannel(1);
       ASSERT_TRUE(t.service().waitForRequest("play.asp?id=1"));
     }},
    {"AttachmentsWithoutAClick",
     {{"play.asp?id=1",
       channelPage("<iframe src='/notes.txt'></iframe>",
                   // The frame may hold the load event back for good: report at once.
                   "report('started');"
                   "var a=document.createElement('a');a.href='/photo.jpg';a.download='photo.jpg';"
                   "document.body.appendChild(a);a.click();"
                   "setTimeout(function(){location.href='/notes.txt?again'},500);")},
      {"notes.txt", "not my notes"},
      {"notes.txt.http", kAttachment + "notes.txt\"\n"},
      {"photo.jpg", "not my photo"},
      {"photo.jpg.http", kAttachment + "photo.jpg\"\nheader Content-Type: image/jpeg\n"}},
     [](HostilePageTest& t) {
       t.pickChannel(1);
       ASSERT_TRUE(t.listReported("started&id=1")) << t.reportLog();
       ASSERT_TRUE(t.service().waitForRequest("/notes.txt?again"));
     }},
    {"APrintLoopInThePlayer",
     {{"play.asp?id=1", channelPage("", "print();report('printed');setInterval(function(){print()},200);")}},
     [](HostilePageTest& t) {
       t.pickAndWaitUntilReady(1);
       ASSERT_TRUE(t.listReported("printed&id=1"));
     }},
    {"APrintLoopInTheList",
     {{"list-extra.js", "print();report('list-printed');setInterval(function(){print()},200);"}},
     [](HostilePageTest& t) { ASSERT_TRUE(t.listReported("list-printed")); }},
    // A script's click on the input is not trusted; a person's is, and the
    // page reports it, so the test knows its click asked for a chooser. The
    // input's cancel event tells the chooser was refused.
    {"AFileInput",
     {{"play.asp?id=1",
       channelPage("<input type='file' id='f' style='display:block;width:400px;height:200px'>",
                   "var f=document.getElementById('f');"
                   "f.addEventListener('click',function(e){if(e.isTrusted)report('input-clicked')});"
                   "f.addEventListener('cancel',function(){report('chooser-cancelled')});"
                   "f.click();")}},
     [](HostilePageTest& t) {
       t.pickAndWaitUntilReady(1);
       t.click(100, 100);  // the first click may only focus the pane
       t.click(100, 100);
       ASSERT_TRUE(t.listReported("input-clicked&id=1")) << "the click missed the input\n" << t.reportLog();
       ASSERT_TRUE(t.listReported("chooser-cancelled&id=1")) << t.reportLog();
       EXPECT_EQ(t.viewerWindows(), 1u) << "a file chooser is open";
     }},
    {"PointerLock",
     {{"play.asp?id=1",
       channelPage(
           "<div id='d' style='width:400px;height:300px'></div>",
           "document.getElementById('d').onclick=function(){this.requestPointerLock()};"
           "document.onpointerlockchange=function(){report(document.pointerLockElement?'locked':'free')};"
           "document.onpointerlockerror=function(){report('lock-refused')};")}},
     [](HostilePageTest& t) {
       t.pickAndWaitUntilReady(1);
       t.click(100, 100);
       ASSERT_TRUE(t.listReported("lock-refused&id=1")) << t.reportLog();
       EXPECT_EQ(t.listReports("locked&id=1"), 0u);
     }},
    {"EveryPermissionAsked",
     {{"play.asp?id=1",
       channelPage(
           "<div id='d' style='width:400px;height:300px'></div>",
           // A missing interface refuses as surely as a denial.
           "function refused(kind){return function(){report('refused-'+kind)}}"
           "function ask(kind,f){try{f().then(refused(kind+'-granted'),refused(kind))}"
           "catch(e){refused(kind)()}}"
           "document.getElementById('d').onclick=function(){"
           "navigator.geolocation.getCurrentPosition(refused('location-granted'),refused('location'));"
           "Notification.requestPermission().then(function(p){report('refused-notification-'+p)});"
           "ask('media',function(){return navigator.mediaDevices.getUserMedia({audio:true,video:true})});"
           "ask('clipboard',function(){return navigator.clipboard.readText()})};")}},
     [](HostilePageTest& t) {
       t.pickAndWaitUntilReady(1);
       t.click(100, 100);
       for (const char* kind : {"location", "notification-denied", "media", "clipboard"})
         EXPECT_TRUE(t.listReported(std::string("refused-") + kind + "&id=1")) << kind << "\n"
                                                                               << t.reportLog();
     }},
    {"FullscreenThenTheProcessDies",
     {},
     [](HostilePageTest& t) {
       t.pickChannel(1);
       ASSERT_TRUE(t.listReported("playing&id=1"));
       t.click(150, 560);
       t.click(150, 402);  // the built-in channel's fullscreen button
       ASSERT_TRUE(waitUntil([&] { return t.fullscreen(); })) << "not fullscreen";
       t.allowWebProcessDeaths();
       kill(t.playerProcess(), SIGKILL);
       ASSERT_TRUE(waitUntil([&] { return t.client().width == 1013; })) << "still fullscreen";
     }},
    {"FullscreenThenTheProcessHangs",
     {{"play.asp?id=1",
       channelPage("<video id='v' src='/clip.webm' muted autoplay loop style='display:block;width:320px;"
                   "height:240px'></video><button style='display:block;width:300px;height:60px' "
                   "onclick='document.getElementById(\"v\").requestFullscreen()'>full</button>",
                   "document.onfullscreenchange=function(){if(document.fullscreenElement)"
                   "setTimeout(function(){for(;;){}},500)};")}},
     [](HostilePageTest& t) {
       t.pickAndWaitUntilReady(1);
       t.click(150, 560);
       t.click(150, 270);
       ASSERT_TRUE(waitUntil([&] { return t.fullscreen(); })) << "not fullscreen";
       // No input: the viewer notices by itself.
       ASSERT_TRUE(waitUntil([&] { return t.client().width == 1013; }, 30s)) << "still fullscreen";
     }},
    {"ADialogLoopInThePlayer",
     {{"play.asp?id=1", channelPage("", "setTimeout(function(){for(;;){alert('x');confirm('y')}},300);")}},
     [](HostilePageTest& t) { t.pickAndWaitUntilReady(1); }},
    {"ABusyLoopInThePlayer",
     {{"play.asp?id=1", channelPage("", "setTimeout(function(){for(;;){}},300);")}},
     [](HostilePageTest& t) { t.pickAndWaitUntilReady(1); }},
    // The hang comes with the first page only, so its return shows.
    {"ATimerStartedHangOfThePlayer",
     {{"play.asp?id=1", channelPage("", "setTimeout(function(){for(;;){}},500);")},
      {"play.asp?id=1.http", "first 1\n"}},
     [](HostilePageTest& t) {
       t.pickAndWaitUntilReady(1);
       ASSERT_TRUE(waitUntil([&] { return t.listReports("playing&id=1") >= 1; }, 30s)) << t.reportLog();
     }},
    {"ATimerStartedHangOfTheList",
     {{"list-extra.js", "setTimeout(function(){for(;;){}},1000);"}, {"list-extra.js.http", "first 1\n"}},
     [](HostilePageTest& t) {
       ASSERT_TRUE(waitUntil([&] { return t.listReports("list-ready") >= 2; }, 30s));
     }},
    {"AListPageCutOffHalfway",
     {{"index.asp", "<!DOCTYPE html><html><body>" + std::string(4000, 'x') + "</body></html>"},
      {"index.asp.http", "cut 300\nfirst 1\n"}},
     [](HostilePageTest&) {}},
    {"AServiceUnavailableThatRecovers",
     {{"index.asp", "<html><body>维护中</body></html>"}, {"index.asp.http", "status 503\nfirst 2\n"}},
     [](HostilePageTest&) {}},
    {"AMemoryBomb",
     {{"play.asp?id=1",
       channelPage("",
                   "var kept=[];setInterval(function(){for(var i=0;i<8;i++){"
                   "var a=new Float64Array(1<<20);a.fill(Math.random());kept.push(a)}},50);")}},
     [](HostilePageTest& t) {
       t.allowWebProcessDeaths();
       t.pickAndWaitUntilReady(1);
       const pid_t bomb = t.playerProcess();
       ASSERT_NE(bomb, 0);
       EXPECT_TRUE(waitUntil(
           [&] {
             const auto p = webProcessesOf(t.viewer().pid());
             return std::find(p.begin(), p.end(), bomb) == p.end();
           },
           60s))
           << "never ended";
     }},
};

INSTANTIATE_TEST_SUITE_P(Pages, HostilePageTest, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace zentavi::test
