// What the panes make of an address, side by side, since each rule answers a
// different question about the same kind of text:
// - which requests an offline view refuses (they would use the network);
// - which link texts a page's script may report as the status text;
// - which texts the player may be sent to.
// None of them changes the text; they only decide.
#pragma once

#include <string_view>

namespace zentavi {

// The request would fetch from the network: http(s), ws(s) or ftp.
bool isNetworkUri(std::string_view uri);

// A well-formed http(s) address with a host, as the engine hands links over:
// resolved, escaped, with no blank or control character, and not over-long.
bool isWebLink(std::string_view link);

// A script address would run inside the page the player shows, with that
// page's rights, and local files or the engine's own pages are no channel;
// so only web addresses and texts with no scheme at all (which the engine
// shows as a blank or an error page) pass. The scheme is found as the
// engine's URL parser finds it, so " java\tscript:" is a script address.
bool mayOpenInPlayer(std::string_view text);

}  // namespace zentavi
