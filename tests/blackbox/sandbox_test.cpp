// Web pages run in the engine's sandbox where it can start, and the viewer
// still starts, without it, where it cannot (the engine alone would abort).
#include <unistd.h>

#include "tests/blackbox/viewer_fixture.h"
#include "tests/support/process_tree.h"

namespace zentavi::test {
namespace {

class SandboxTest : public ViewerTest {
 protected:
  // Waits for the list and the web process that shows it.
  pid_t listProcess() {
    EXPECT_TRUE(listReported("list-ready")) << reportLog();
    EXPECT_TRUE(waitUntil([&] { return !webProcessesOf(viewer().pid()).empty(); }));
    const auto found = webProcessesOf(viewer().pid());
    return found.empty() ? 0 : found.front();
  }
};

TEST_F(SandboxTest, WebPagesRunInNamespacesOfTheirOwn) {
  start();
  const pid_t web = listProcess();
  ASSERT_NE(web, 0);
  for (const char* kind : {"pid", "net", "uts", "mnt"})
    EXPECT_NE(namespaceOf(web, kind), namespaceOf(viewer().pid(), kind)) << kind;
  // The sandboxed page still plays a channel.
  pickChannel(1);
  EXPECT_TRUE(listReported("playing&id=1")) << reportLog();
}

struct MissingHelper {
  const char* name;
  const char* path;  // hidden from the viewer
  Environment environment;
};

// The viewer runs in a mount namespace of its own where one helper the
// sandbox needs is /dev/null; hiding files that way needs root.
TEST_F(SandboxTest, WithoutAHelperTheViewerRunsPagesUnsandboxed) {
  if (geteuid() != 0) GTEST_SKIP() << "hiding a helper needs root";
  const MissingHelper cases[] = {
      {"bwrap", "/usr/bin/bwrap", {}},
      {"dbus proxy with a session bus",
       "/usr/bin/xdg-dbus-proxy",
       {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zentavi-test-bus"}}},
  };
  for (const MissingHelper& c : cases) {
    SCOPED_TRACE(c.name);
    const Launch launch{.through = {"/usr/bin/unshare", "--mount", "--propagation", "private", "sh", "-c",
                                    std::string("mount --bind /dev/null ") + c.path + " && exec \"$0\""},
                        .environment = c.environment,
                        .prepare = {},
                        .media = {}};
    start({}, {}, VIEWER_PATH, launch);
    const pid_t web = listProcess();
    ASSERT_NE(web, 0);
    EXPECT_EQ(namespaceOf(web, "pid"), namespaceOf(viewer().pid(), "pid"));
    EXPECT_TRUE(viewer().running());
    TearDown();
  }
}

}  // namespace
}  // namespace zentavi::test
