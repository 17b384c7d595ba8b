// A file sent round and round for as long as the client listens, at about the
// pace it plays: what an internet radio station's stream looks like to an
// <audio> element.
#pragma once

#include <libsoup/soup.h>

#include <string>

namespace zentavi::test {

// Answers `msg` with `data` repeated forever in chunks, typed `contentType`:
// a couple of seconds at once so playback starts quickly, then
// `bytesPerSecond`. It stops when the client goes away.
void streamEndlessly(SoupServerMessage* msg, std::string data, const char* contentType,
                     double bytesPerSecond);

// The bit rate an MP3 file's first frame announces, in bytes per second;
// 16000 (128 kbit/s) for anything else.
double mp3BytesPerSecond(const std::string& data);

}  // namespace zentavi::test
