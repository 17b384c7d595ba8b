// Telling a page that could not be reached from a page the server answered,
// what the pane shows meanwhile, and how long to wait before trying again.
#pragma once

#include <glib.h>

#include <algorithm>
#include <string>

namespace zentavi {

// The load failed because no server could be reached: no route, no name
// resolution, connection refused or timed out (the proxy's included). A
// cancelled load, a refused address or a server's own answer is no such failure.
bool isNetworkFailure(const GError* error);

// The server answered, but with a failure of its own that may pass: worth
// trying again, unlike a missing page.
constexpr bool isServerError(unsigned status) { return status >= 500 && status <= 599; }

// The pane's own short page for `uri`, whose link tries it again at once.
std::string unreachablePage(const char* uri);

// The delay before the `attempt`-th new try (0 first): 5 s, doubling, at most
// a minute, so a long outage costs one request a minute.
constexpr unsigned reconnectDelayMs(int attempt) {
  constexpr unsigned kFirstMs = 5'000, kLongestMs = 60'000;
  return std::min(kLongestMs, kFirstMs << std::clamp(attempt, 0, 4));
}

}  // namespace zentavi
