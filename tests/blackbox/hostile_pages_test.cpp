// Nothing a page does traps the user, touches their files or leaves the
// channel list dead. Each case serves a hostile or broken page, does what a
// user would, and ends the same way: a fresh pick plays, the main window is
// the viewer's only window, nothing in the user's folders changed, and Esc
// closes the viewer with status 0.
#include <glib/gstdio.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>

#include "tests/blackbox/viewer_fixture.h"
#include "tests/service/pages.h"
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
  using ViewerTest::channelShown;
  using ViewerTest::client;
  using ViewerTest::hoverList;
  using ViewerTest::listLinkX;
  using ViewerTest::listLinkY;
  using ViewerTest::listReported;
  using ViewerTest::listReports;
  using ViewerTest::pickChannel;
  using ViewerTest::reportLog;
  using ViewerTest::screenX;
  using ViewerTest::screenY;
  using ViewerTest::service;
  using ViewerTest::viewer;
  using ViewerTest::viewerWindows;
  using ViewerTest::x;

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
  // Before input into the page.
  void pickAndWaitUntilShown(int channel) {
    pickAndWaitUntilReady(channel);
    ASSERT_TRUE(channelShown(channel)) << reportLog();
  }
  void click(int clientX, int clientY) { x().click(screenX(clientX), screenY(clientY)); }
  // GTK keeps a 1×1 window of its own for drags once one has begun.
  std::size_t windowsAUserSees() {
    const auto all = x().windowsOf(viewer().pid());
    return static_cast<std::size_t>(std::count_if(all.begin(), all.end(), [&](Window w) {
      const Rect r = x().rootGeometry(w);
      return r.width > 1 || r.height > 1;
    }));
  }
  bool fullscreen() { return client().width == 1280 && client().height == 1024; }
  // The one process that plays the channel: a spare kept for the next rest
  // runs beside it, on an empty page.
  pid_t playerProcess() {
    std::vector<pid_t> p;
    waitUntil([&] { return (p = playingWebProcessesOf(viewer().pid())).size() == 1; });
    return p.size() == 1 ? p[0] : 0;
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
  EXPECT_EQ(windowsAUserSees(), 1u) << "a window of the engine's own is open";
  EXPECT_EQ(differences(before_, snapshot(sandbox().root())), "");
  x().key("Escape");
  expectExitsWith(0);
}

// How much of its memory a process has in RAM.
long residentMiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string field; status >> field;) {
    long kib = 0;
    if (field == "VmRSS:" && status >> kib) return kib / 1024;
  }
  return 0;
}

// A channel page whose script reports `event` once it has run.
std::string channelPage(const std::string& body, const std::string& script) {
  return "<!DOCTYPE html><html><head><meta charset='utf-8'><style>body{margin:0;background:#c62828}</style>"
         "</head><body>" +
         body +
         "<script>function report(e){new Image().src='/report?event='+e+'&id=1&t='+Date.now();}"
         "addEventListener('load',function(){report('channel-ready')});" +
         kReportWhenShown + script + "</script></body></html>";
}

const std::string kAttachment = "header Content-Disposition: attachment; filename=\"";

// A list whose first answer the service breaks off `how` (its hangup rule):
// the list must come back by itself within the first retry delay, 5 s, and
// the time to load it.
std::vector<std::pair<std::string, std::string>> listHungUp(const std::string& how, std::size_t size = 4000) {
  return {{"index.asp", "<!DOCTYPE html><html><body>" + std::string(size, 'x') + "</body></html>"},
          {"index.asp.http", "hangup " + how + "\nfirst 1\n"}};
}
void expectListBackInTime(HostilePageTest& t) {
  const auto asked = t.service().requestsFor("index.asp?action=list");
  const auto ready = t.service().requestsFor("/report?event=list-ready&");
  ASSERT_FALSE(asked.empty());
  ASSERT_FALSE(ready.empty());
  const auto tookMs = (ready.front().microseconds - asked.front().microseconds) / 1000;
  EXPECT_LE(tookMs, 5'000 + 3'000) << asked.size() << " list requests\n" << t.reportLog();
}

// A channel page that reports "fighting" and then, once the report has left,
// runs `fight` (so the fight cannot swallow the report).
std::vector<std::pair<std::string, std::string>> fightingChannel(const std::string& fight,
                                                                 const std::string& body = {}) {
  return {{"play.asp?id=1", channelPage(body, "var f=new Image();f.onload=f.onerror=function(){" + fight +
                                                  "};f.src='/report?event=fighting&id=1&t='+Date.now();")}};
}
// The pick must win, whatever the page is doing. How soon is printed, not
// judged: on two busy cores a time is a benchmark's, not a test's (about
// 1.5–2 s on a quiet machine, up to 3.4 s with other suites running).
void pickOverTheFight(HostilePageTest& t) {
  t.pickChannel(1);
  ASSERT_TRUE(t.listReported("fighting&id=1")) << t.reportLog();
  t.pickChannel(2);
  const auto clicked = g_get_monotonic_time();
  ASSERT_TRUE(waitUntil([&] { return t.listReports("channel-ready&id=2") >= 1; }, 60s)) << t.reportLog();
  const auto shownMs = (t.service().requestsFor("channel-ready&id=2").front().microseconds - clicked) / 1000;
  std::printf("click to the picked channel shown: %lld ms\n", static_cast<long long>(shownMs));
}

// A list with a link of the service's own that stays in the list pane, as
// the fourth link, and a page for it to lead to.
const std::vector<std::pair<std::string, std::string>> kListWithALinkAway = {
    {"list-extra.js",
     "document.body.insertAdjacentHTML('beforeend','<a id=\"away\" href=\"/away.html\">别处</a>');"},
    {"away.html",
     "<!DOCTYPE html><html><body style='background:#fff'>别处<script>"
     "new Image().src='/report?event=away-shown&t='+Date.now();</script></body></html>"}};

// The user follows the link away, then comes back with `back` (the
// table's ending then picks from the list again).
void leaveTheListAndComeBack(HostilePageTest& t, const std::function<void()>& back) {
  ASSERT_TRUE(t.hoverList(t.listLinkX(), t.listLinkY(4), "away")) << t.reportLog();
  t.x().click(t.listLinkX(), t.listLinkY(4));
  ASSERT_TRUE(t.listReported("away-shown")) << t.reportLog();
  back();
}

// A link dragged from the player and dropped on the list: the drag begins
// (the page says so) before the pointer crosses to the list and lets go.
void dragFromThePlayerToTheList(HostilePageTest& t) {
  t.pickAndWaitUntilShown(1);
  t.x().movePointer(t.screenX(200), t.screenY(150));
  t.x().press();
  int step = 0;
  ASSERT_TRUE(waitUntil([&] {
    t.x().movePointer(t.screenX(200 + 4 * (++step % 20)), t.screenY(150));
    return t.listReports("drag-start") >= 1;
  })) << "the drag never began\n"
      << t.reportLog();
  // The list would say when a drag reaches it; one it refuses never does,
  // so the pointer rests there a while first.
  const int listX = t.listLinkX(), listY = t.listLinkY(2);
  for (int x = 300; x < t.client().width - 100; x += 40) t.x().movePointer(t.screenX(x), t.screenY(300));
  waitUntil(
      [&] {
        t.x().movePointer(listX + static_cast<int>(++step % 2), listY);
        return t.listReports("list-dragover") >= 1;
      },
      3s);
  t.x().release();
  // Whatever the drop did, it did before the list answers the next pointer.
  ASSERT_TRUE(t.hoverList(t.listLinkX(), t.listLinkY(3), "channel3")) << t.reportLog();
  EXPECT_TRUE(t.service().requestsFor("dropped.html").empty()) << "the drop was loaded";
}

const HostileCase kCases[] = {
    {"ADropFromThePlayerOnTheList",
     {{"play.asp?id=1",
       channelPage("<a href='http://live.zentavi.example/dropped.html' style='display:block;width:400px;"
                   "height:300px;background:#1565c0'>drag</a>",
                   "document.addEventListener('dragstart',function(){report('drag-start')});")},
      {"list-extra.js",
       "document.addEventListener('dragover',function(){new Image().src='/report?event=list-dragover'});"}},
     dragFromThePlayerToTheList},
    {"AListLinkThatStaysInThePaneThenAltLeft", kListWithALinkAway,
     [](HostilePageTest& t) { leaveTheListAndComeBack(t, [&] { t.x().key("Left", {"alt"}); }); }},
    {"AListLinkThatStaysInThePaneThenTheMouseBackButton", kListWithALinkAway,
     [](HostilePageTest& t) {
       leaveTheListAndComeBack(t, [&] { t.x().click(t.listLinkX(), t.listLinkY(1), 8); });
     }},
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
       t.pickAndWaitUntilShown(1);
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
       t.pickAndWaitUntilShown(1);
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
       t.pickAndWaitUntilShown(1);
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
       ASSERT_TRUE(t.channelShown(1)) << t.reportLog();
       t.click(150, 560);
       t.click(150, 402);  // the built-in channel's fullscreen button
       ASSERT_TRUE(waitUntil([&] { return t.fullscreen(); })) << "not fullscreen\n" << t.reportLog();
       t.allowWebProcessDeaths();
       const pid_t player = t.playerProcess();
       ASSERT_GT(player, 0);  // kill(0) would end the test's whole process group
       kill(player, SIGKILL);
       ASSERT_TRUE(waitUntil([&] { return t.client().width == 1013; })) << "still fullscreen";
     }},
    {"FullscreenThenTheProcessHangs",
     {{"play.asp?id=1",
       channelPage("<video id='v' src='/clip.webm' muted autoplay loop style='display:block;width:320px;"
                   "height:240px'></video><button style='display:block;width:300px;height:60px' "
                   "onclick='document.getElementById(\"v\").requestFullscreen()'>full</button>",
                   "document.onfullscreenerror=function(){report('fullscreen-error')};"
                   "document.onfullscreenchange=function(){if(document.fullscreenElement)"
                   "setTimeout(function(){for(;;){}},500)};")}},
     [](HostilePageTest& t) {
       t.pickAndWaitUntilShown(1);
       t.click(150, 560);
       t.click(150, 270);
       ASSERT_TRUE(waitUntil([&] { return t.fullscreen(); })) << "not fullscreen\n" << t.reportLog();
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
       // The one that grows: a spare for the next rest runs beside it.
       pid_t bomb = 0;
       ASSERT_TRUE(waitUntil([&] {
         for (pid_t p : webProcessesOf(t.viewer().pid()))
           if (residentMiB(p) > 400) bomb = p;
         return bomb != 0;
       }));
       EXPECT_TRUE(waitUntil(
           [&] {
             const auto p = webProcessesOf(t.viewer().pid());
             return std::find(p.begin(), p.end(), bomb) == p.end();
           },
           60s))
           << "never ended";
     }},
    {"AListHungUpHalfwayWithALength", listHungUp("length close 300"), expectListBackInTime},
    // Enough arrives for the engine to show the page before the hang-up.
    {"AListHungUpAfterItShowedWithALength", listHungUp("length close 100000", 200'000), expectListBackInTime},
    {"AListHalfClosedHalfwayWithALength", listHungUp("length half-close 300"), expectListBackInTime},
    {"AListResetHalfwayWithALength", listHungUp("length reset 300"), expectListBackInTime},
    {"AListHungUpAfterTheHeadWithALength", listHungUp("length close"), expectListBackInTime},
    {"AListHalfClosedAfterTheHeadWithALength", listHungUp("length half-close"), expectListBackInTime},
    {"AListResetAfterTheHeadWithALength", listHungUp("length reset"), expectListBackInTime},
    {"AChunkedListHungUpHalfway", listHungUp("chunked close 300"), expectListBackInTime},
    {"AChunkedListHalfClosedHalfway", listHungUp("chunked half-close 300"), expectListBackInTime},
    {"AChunkedListResetHalfway", listHungUp("chunked reset 300"), expectListBackInTime},
    {"AChunkedListHungUpAfterTheHead", listHungUp("chunked close"), expectListBackInTime},
    {"AChunkedListHalfClosedAfterTheHead", listHungUp("chunked half-close"), expectListBackInTime},
    {"AChunkedListResetAfterTheHead", listHungUp("chunked reset"), expectListBackInTime},
    {"AStopLoopInThePlayer", fightingChannel("setInterval(function(){stop()},1);"), pickOverTheFight},
    {"ADocumentOpenLoopInThePlayer",
     fightingChannel("setInterval(function(){document.open();document.write('<p>again</p>');"
                     "document.close()},1);"),
     pickOverTheFight},
    {"AHashFloodInThePlayer",
     fightingChannel("var n=0;setInterval(function(){for(var i=0;i<1000;i++)location.hash='h'+(n++)},0);"),
     pickOverTheFight},
    {"APushStateFloodInThePlayer",
     fightingChannel(
         "var n=0;setInterval(function(){for(var i=0;i<1000;i++)history.pushState(null,'','?p='+(n++))},0);"),
     pickOverTheFight},
    // The page asks to stay only after a click of the user's, as engines require.
    {"ABeforeUnloadQuestionInThePlayer",
     fightingChannel("addEventListener('beforeunload',function(e){e.preventDefault();e.returnValue='stay';"
                     "return 'stay'});",
                     "<div style='width:400px;height:300px'></div>"),
     [](HostilePageTest& t) {
       t.pickChannel(1);
       ASSERT_TRUE(t.listReported("fighting&id=1")) << t.reportLog();
       t.click(100, 100);
       pickOverTheFight(t);
     }},
    {"APlayerThatNavigatesItselfInALoop",
     fightingChannel("setInterval(function(){location.href='/play.asp?id=1'},50);"), pickOverTheFight},
};

INSTANTIATE_TEST_SUITE_P(Pages, HostilePageTest, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace zentavi::test
