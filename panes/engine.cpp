#include "panes/engine.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string_view>

#include "panes/link_watch.h"

namespace zentavi {

double textZoomFactor(int textSize) {
  return kTextSizeFactors[std::clamp(textSize, 0, static_cast<int>(std::size(kTextSizeFactors)) - 1)];
}

namespace {

struct FeatureListUnref {
  void operator()(WebKitFeatureList* list) const { webkit_feature_list_unref(list); }
};
using FeatureListPtr = std::unique_ptr<WebKitFeatureList, FeatureListUnref>;

void unthrottleHiddenTimers(WebKitSettings* engineSettings) {
  const FeatureListPtr features(webkit_settings_get_all_features());
  for (gsize i = 0; i < webkit_feature_list_get_length(features.get()); ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features.get(), i);
    if (std::string_view(webkit_feature_get_identifier(feature)) == "HiddenPageDOMTimerThrottling")
      webkit_settings_set_feature_enabled(engineSettings, feature, FALSE);
  }
}

}  // namespace

GObjectPtr<WebKitWebView> createEngine(const HtmlViewSettings& settings, WebKitWebContext* context) {
  // The user picked the channel in the list: its player must not wait for a
  // second click in the pane before it may play with sound.
  GObjectPtr<WebKitWebsitePolicies> policies(webkit_website_policies_new_with_policies(
      "autoplay", settings.autoplay ? WEBKIT_AUTOPLAY_ALLOW : WEBKIT_AUTOPLAY_ALLOW_WITHOUT_SOUND, nullptr));
  // Only where a focused link matters: the script runs in every frame of
  // every page the pane shows.
  GObjectPtr<WebKitUserContentManager> content(settings.keyboardLinks ? createLinkWatch().release()
                                                                      : webkit_user_content_manager_new());
  auto* engine = static_cast<WebKitWebView*>(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                                          "website-policies", policies.get(),
                                                          "user-content-manager", content.get(), nullptr));
  if (engine == nullptr) return nullptr;
  g_object_ref_sink(engine);
  WebKitSettings* engineSettings = webkit_web_view_get_settings(engine);
  webkit_settings_set_zoom_text_only(engineSettings, TRUE);
  webkit_web_view_set_zoom_level(engine, textZoomFactor(settings.textSize));
  // The first page need not wait for the desktop's GL to be known.
  webkit_settings_set_hardware_acceleration_policy(engineSettings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  // A view that may not go fullscreen refuses the page's request outright.
  webkit_settings_set_enable_fullscreen(engineSettings, settings.fullscreen);
  // Arrow keys move the focus among the page's links instead of scrolling it.
  webkit_settings_set_enable_spatial_navigation(engineSettings, settings.keyboardLinks);
  // A channel loaded out of sight ahead of its pick must get as far as it
  // can: its player script works on timers, which a hidden page would get
  // once a second. And a channel plays on in a window that is covered.
  if (settings.preparesPicks) unthrottleHiddenTimers(engineSettings);
  return GObjectPtr<WebKitWebView>(engine);
}

void setDrawing(WebKitWebView* engine, std::optional<WebKitHardwareAccelerationPolicy> policy) {
  static const WebKitHardwareAccelerationPolicy engineDefault = [] {
    GObjectPtr<WebKitSettings> defaults(webkit_settings_new());
    return webkit_settings_get_hardware_acceleration_policy(defaults.get());
  }();
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(engine),
                                                   policy.value_or(engineDefault));
}

}  // namespace zentavi
