// The page's keyboard focus and link activations, seen by a script of the
// view's own in a script world that the page's scripts cannot reach (they
// can neither call its message handler nor change what its DOM calls do).
// The engine itself reports only the link under the pointer.
#pragma once

#include <webkit2/webkit2.h>

#include "base/owned.h"

namespace zentavi {

// The name of the messages' handler: the detail of the manager's
// "script-message-received" signal. Each message is a text parseLinkReport()
// reads.
inline constexpr const char* kLinkWatchHandler = "zentaviLinks";

// A user content manager whose script, in every frame of every page, reports
// focus entering and leaving links and trusted clicks on them (a pointer's,
// Enter's, or a screen reader's). Connect to the signal, then call
// startLinkWatch(); stopLinkWatch() before letting go.
GObjectPtr<WebKitUserContentManager> createLinkWatch();
void startLinkWatch(WebKitUserContentManager* manager);
void stopLinkWatch(WebKitUserContentManager* manager);

}  // namespace zentavi
