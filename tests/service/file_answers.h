// How the channel service answers with a file: the type its name says, the
// byte ranges media players ask for, and answers that end the way a real
// network or server can break one off: the head and perhaps part of the body
// go out, then the connection is closed, half-closed or reset, with no error
// the protocol could carry.
#pragma once

#include <libsoup/soup.h>

#include <optional>
#include <string>
#include <string_view>

namespace zentavi::test {

// The whole file; empty when it cannot be read.
std::string readFile(const std::string& file);

// The Content-Type for a file named `path`, by its extension;
// application/octet-stream for one it does not know.
const char* contentTypeFor(const std::string& path);

// Answers with `file`, whole or the one byte range asked for. False, having
// answered nothing, when the file cannot be read.
bool serveWithRanges(SoupServerMessage* msg, const std::string& file);

// Answers with `data` as a file of type `type` would be answered.
void serveBytesWithRanges(SoupServerMessage* msg, const std::string& data, const char* type);

struct Hangup {
  enum class Framing { Length, Chunked };
  enum class End { Close, HalfClose, Reset };
  Framing framing = Framing::Length;
  End end = End::Close;
  std::size_t bytes = 0;  // of the body sent before the hang-up
};

// "length|chunked close|half-close|reset [bytes]"; nothing when it is not one.
std::optional<Hangup> parseHangup(std::string_view words);

// Sends `type`'s head for `body` (its whole length promised with Length, no
// length with Chunked), then `hangup.bytes` of it (one chunk with Chunked,
// never the last), and hangs up.
void answerAndHangUp(SoupServerMessage* msg, const Hangup& hangup, const char* type, const std::string& body);

}  // namespace zentavi::test
