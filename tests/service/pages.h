// The channel service's built-in pages.
#pragma once

#include <glib.h>

#include <string>

namespace zentavi::test {

struct Page {
  std::string contentType;
  std::string body;  // empty: no such page
};

// The page at `path` with the decoded `query` (may be null). The list loads
// /list-extra.js too when `listScript`.
Page builtInPage(const char* path, GHashTable* query, bool listScript = false);

// Colours the tests look for on screen.
inline constexpr const char* kListColour = "#2e7d32";
inline constexpr const char* kChannelColour = "#c62828";

// A channel page's script, after its report(event): reports "channel-shown"
// once the page is in sight, which a channel loaded ahead is only after its
// pick.
inline constexpr const char* kReportWhenShown =
    "function shown(){if(document.visibilityState!=='visible')return;"
    "document.removeEventListener('visibilitychange',shown);report('channel-shown')}"
    "document.addEventListener('visibilitychange',shown);shown();";

}  // namespace zentavi::test
