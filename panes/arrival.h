// What arrived of the page a view shows, against what its server promised:
// the engine shows a page whose transfer was cut off as far as it came, and
// does not always say that it failed.
#pragma once

#include <cstdint>
#include <string>

namespace zentavi {

struct Arrival {
  std::string uri;
  std::uint64_t received = 0;  // decoded bytes
  std::uint64_t promised = 0;  // Content-Length: bytes on the wire; 0 if none
  bool encoded = false;        // a Content-Encoding other than identity
  bool htmlClosed = false;     // the text ends with </html>
  bool html = true;            // sent as text/html
  unsigned status = 200;       // its HTTP status
};

}  // namespace zentavi
