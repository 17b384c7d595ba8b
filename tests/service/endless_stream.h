// A file sent round and round for as long as the client listens, at about the
// pace it plays: what an internet radio station's stream looks like to an
// <audio> element.
#pragma once

#include <libsoup/soup.h>

#include <functional>
#include <string>

namespace zentavi::test {

// The next stretch of an endless stream, asked for each time the one before
// has been handed out: a live stream's next pass differs from the last.
using NextStretch = std::function<std::string()>;

// Answers `msg` with the stretches `next` gives, one after another, forever,
// typed `contentType`: a few seconds at once so playback starts quickly,
// then `bytesPerSecond`. It stops when the client goes away; nothing is
// found (404) when the first stretch is empty.
void streamEndlessly(SoupServerMessage* msg, NextStretch next, const char* contentType,
                     double bytesPerSecond);

// `data` repeated, the same every time round.
void streamEndlessly(SoupServerMessage* msg, std::string data, const char* contentType,
                     double bytesPerSecond);

// The bit rate an MP3 file's first frame announces, in bytes per second;
// 16000 (128 kbit/s) for anything else.
double mp3BytesPerSecond(const std::string& data);

}  // namespace zentavi::test
