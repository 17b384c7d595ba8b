/*
 * Checks which GL renderer strings make drawingPolicyFor choose to never use hardware
 * acceleration, and that for a real GPU it returns no policy at all, leaving the engine's default.
 */
#include "panes/renderer_probe.h"

#include <gtest/gtest.h>

namespace zentavi {
namespace {

TEST(Drawing, TheProcessorDrawsOnlyWhereGlIsSoftwareOrMissing) {
  const std::pair<std::optional<std::string>, bool> cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Google SwiftShader", true},
      {std::nullopt, true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navy_flounder, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"NVIDIA GeForce GTX 1080/PCIe/SSE2", false},
      {"virgl (Intel(R) UHD Graphics 620 (KBL GT2))", false},
  };
  for (const auto& [renderer, processor] : cases) {
    const auto policy = drawingPolicyFor(renderer);
    // Words like LLVM appear in the AMD string too, and virgl names an Intel GPU, yet both count
    // as hardware; only software renderers or no GL at all force NEVER.
    EXPECT_EQ(policy == WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER, processor) << renderer.value_or("no GL");
    if (!processor) {
      EXPECT_FALSE(policy.has_value()) << "the engine's default should stay";
    }
  }
}

}  // namespace
}  // namespace zentavi
