// Questions the pane asks its page's process, answered asynchronously. The
// answers come back only while `cancellable` is not cancelled.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>

#include "panes/arrival.h"

namespace zentavi {

// Asks the page a trivial question in a script world of the viewer's own,
// where no page script can see or answer it; `answered` runs on any reply
// but a cancellation.
void askPage(WebKitWebView* engine, GCancellable* cancellable, std::function<void()> answered);

// Reads the main page's data and tells `arrived`, unless the view has gone
// on to another page meanwhile: a late answer must not speak for a newer one.
void readArrival(WebKitWebView* engine, GCancellable* cancellable,
                 std::function<void(const Arrival&)> arrived);

}  // namespace zentavi
