// How the channel service answers with a file: the type its name says, and
// the byte ranges media players ask for.
#pragma once

#include <libsoup/soup.h>

#include <string>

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

}  // namespace zentavi::test
