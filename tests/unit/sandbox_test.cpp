#include "panes/sandbox.h"

#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <utility>
#include <vector>

namespace zentavi {
namespace {

// Every condition under which the engine would abort at the first page. The
// session bus is found through the environment, which each test sets.
class SandboxObstacle : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVariables)
      if (const char* value = getenv(name)) saved_.emplace_back(name, value);
  }
  void TearDown() override {
    for (const char* name : kVariables) unsetenv(name);
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }
  static constexpr const char* kVariables[] = {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"};
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(SandboxObstacle, NoneWhereBwrapWorks) {
  if (!g_file_test("/usr/bin/bwrap", G_FILE_TEST_IS_EXECUTABLE)) GTEST_SKIP() << "bwrap is not installed";
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
  EXPECT_EQ(sandboxObstacle(), std::nullopt);
}

TEST_F(SandboxObstacle, AMissingBwrapIsOne) {
  const auto obstacle = sandboxObstacle({.bwrap = "/nonexistent/bwrap"});
  ASSERT_TRUE(obstacle.has_value());
  EXPECT_NE(obstacle->find("/nonexistent/bwrap"), std::string::npos);
}

TEST_F(SandboxObstacle, ABwrapThatCannotMakeNamespacesIsOne) {
  EXPECT_TRUE(sandboxObstacle({.bwrap = "/bin/false"}).has_value());
}

TEST_F(SandboxObstacle, AMissingDBusProxyMattersOnlyWithASessionBus) {
  const SandboxHelpers noProxy{.bwrap = "/bin/true", .dbusProxy = "/nonexistent/xdg-dbus-proxy"};
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
  EXPECT_TRUE(sandboxObstacle(noProxy).has_value());
  // Without the variable GIO looks for the bus in the runtime folder.
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  gchar* runtime = g_dir_make_tmp("zentavi-runtime-XXXXXX", nullptr);
  setenv("XDG_RUNTIME_DIR", runtime, 1);
  EXPECT_EQ(sandboxObstacle(noProxy), std::nullopt);
  g_rmdir(runtime);
  g_free(runtime);
}

}  // namespace
}  // namespace zentavi
