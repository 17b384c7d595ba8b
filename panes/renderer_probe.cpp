/*
 * Asks the GL stack once, on a thread of its own, for its renderer name and turns that name into a
 * drawing policy for views. The future sits in a function-local static that startProbe fills only
 * while it is empty, so the probe object, the readiness check and the policy call all share one
 * answer. A missing entry point, display or context leaves the answer empty, which counts as
 * software drawing.
 */
#include "panes/renderer_probe.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <future>

namespace zentavi {
namespace {

// A context on Mesa's surfaceless platform needs no display server, so the
// probe can run before GTK has opened one.
std::optional<std::string> queryRenderer() {
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  // Without this entry point the surfaceless platform cannot be reached, so GL counts as absent.
  if (getPlatformDisplay == nullptr) return std::nullopt;
  EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return std::nullopt;
  std::optional<std::string> renderer;
  const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  if (eglBindAPI(EGL_OPENGL_ES_API)) {
    // No config and no surface: the context is made current only to read GL_RENDERER.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context != EGL_NO_CONTEXT) {
      if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) renderer = name;
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      }
      eglDestroyContext(display, context);
    }
  }
  eglTerminate(display);
  return renderer;
}

std::shared_future<std::optional<std::string>>& probe() {
  static std::shared_future<std::optional<std::string>> answer;
  return answer;
}

void startProbe() {
  if (!probe().valid()) probe() = std::async(std::launch::async, queryRenderer).share();
}

}  // namespace

bool isSoftwareRenderer(std::string_view renderer) {
  std::string lower(renderer);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static constexpr std::array kSoftware{"llvmpipe", "softpipe", "swrast", "software rasterizer",
                                        "swiftshader"};
  return std::any_of(kSoftware.begin(), kSoftware.end(),
                     [&](const char* name) { return lower.find(name) != std::string::npos; });
}

std::optional<WebKitHardwareAccelerationPolicy> drawingPolicyFor(const std::optional<std::string>& renderer) {
  // No GL at all is treated like software GL: views draw with the processor.
  if (!renderer || isSoftwareRenderer(*renderer)) return WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER;
  return std::nullopt;
}

RendererProbe::RendererProbe() { startProbe(); }

RendererProbe::~RendererProbe() { probe().wait(); }

bool pageDrawingPolicyKnown() {
  startProbe();
  // A zero wait polls the future without blocking the caller.
  return probe().wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::optional<WebKitHardwareAccelerationPolicy> pageDrawingPolicy() {
  startProbe();
  // get() blocks until the thread returns, so a hanging driver holds this call just as long.
  return drawingPolicyFor(probe().get());
}

}  // namespace zentavi
