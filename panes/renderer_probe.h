// How pages are drawn. The engine composites pages through OpenGL; where GL
// is Mesa's software renderer (or there is no GL), that costs twice
// the CPU of drawing with the processor, and some 90 MiB. Where GL is a real
// GPU the engine's own default stays.
#pragma once

#include <webkit2/webkit2.h>

#include <optional>
#include <string>
#include <string_view>

namespace zentavi {

// llvmpipe, softpipe, swrast and their kin: GL drawn by the processor anyway.
bool isSoftwareRenderer(std::string_view renderer);

// The policy to give a view for the GL renderer found (nothing: no GL at
// all), or nothing to keep the engine's default.
std::optional<WebKitHardwareAccelerationPolicy> drawingPolicyFor(const std::optional<std::string>& renderer);

// Asks the GL stack for its renderer on a thread of its own, so the answer
// (some 50 ms on software GL) is ready by the time the first view needs it.
// Make one before GTK starts and keep it until the program ends: leaving its
// scope waits for the thread, since the GL libraries that thread loaded are
// torn down at exit before anything else, and exiting while it is still in
// them hangs or crashes (a start without a display gives up that early).
class RendererProbe {
 public:
  RendererProbe();  // starts the thread unless a probe is already running
  RendererProbe(const RendererProbe&) = delete;
  RendererProbe& operator=(const RendererProbe&) = delete;
  ~RendererProbe();
};

// The probe has answered (it may take long where the GL driver hangs).
bool pageDrawingPolicyKnown();
// The policy for this desktop; waits for the probe, starting it if needed.
// Ask pageDrawingPolicyKnown() first where waiting would hold the user up.
std::optional<WebKitHardwareAccelerationPolicy> pageDrawingPolicy();

}  // namespace zentavi
