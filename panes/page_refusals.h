// What no page may do to the user's desktop: print, open a file chooser, take
// the pointer, reach a device, the location or the clipboard, or save a file.
// Each request is refused where the engine asks, so no window of the
// engine's own opens and nothing reaches the user's folders. Script dialogs
// are left alone: the engine draws them inside the pane. The pane calls
// these from its own signal handlers; they keep no state.
#pragma once

#include <webkit2/webkit2.h>

namespace zentavi {

// A response the engine cannot show, or that asks to be saved, would become
// a download: true when it was refused, and the pane keeps its page.
bool refuseUnshowableResponse(WebKitResponsePolicyDecision* decision);

// Pointer lock, location, notifications, camera and microphone, clipboard,
// device information: a viewer has no use for any of them.
void refusePermission(WebKitPermissionRequest* request);
void refuseFileChooser(WebKitFileChooserRequest* request);

// Cancels every download of `context` before a byte is written: the last
// line, for a download the engine starts without asking the page's view.
void refuseDownloads(WebKitWebContext* context);

// The response asks to be saved rather than shown (Content-Disposition:
// attachment, in any case, with or without parameters).
bool isAttachment(const char* contentDisposition);

}  // namespace zentavi
