// Telling a page that could not be reached from a page the server answered,
// and what the pane shows meanwhile.
#pragma once

#include <glib.h>

#include <string>

namespace zentavi {

// The load failed because no server could be reached: no route, no name
// resolution, connection refused or timed out (the proxy's included), or
// the connection broke off before the whole page came. A cancelled load, a
// refused address or a server's own answer is no such failure.
bool isNetworkFailure(const GError* error);

// The server answered, but with a failure of its own that may pass: worth
// trying again, unlike a missing page.
constexpr bool isServerError(unsigned status) { return status >= 500 && status <= 599; }

// The pane's own short page for `uri`, whose link tries it again at once.
std::string unreachablePage(const char* uri);

}  // namespace zentavi
