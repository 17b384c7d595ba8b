// A web engine for a pane, made with the pane's settings: text size, its
// autoplay rule, fullscreen, keyboard links, offline. Every view a pane shows
// is made here, so a view made in advance behaves as the pane's own.
#pragma once

#include <webkit2/webkit2.h>

#include <optional>

#include "base/description.h"
#include "base/owned.h"

namespace zentavi {

// A floating reference sunk into the returned owner; nullptr when no engine
// can be made. The processor draws its pages until setDrawing() says more.
GObjectPtr<WebKitWebView> createEngine(const HtmlViewSettings& settings, WebKitWebContext* context);

// How `engine` draws its pages: `policy`, or the engine's own default when
// none.
void setDrawing(WebKitWebView* engine, std::optional<WebKitHardwareAccelerationPolicy> policy);

// Zoom factor of each text size, smallest to largest; level 2 is 100 %.
inline constexpr double kTextSizeFactors[] = {0.6, 0.8, 1.0, 1.2, 1.5};
double textZoomFactor(int textSize);

}  // namespace zentavi
