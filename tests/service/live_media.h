// Live channels made from prepared files (see demo/make_media.sh), so the
// service can be a believable television station. Routes, under a media
// folder DIR:
//   /live/V.m3u8       a live HLS playlist made from DIR/live/V/loop.m3u8
//   /live/V/K.EXT      segment K of that live stream: loop segment K mod N,
//                      its timestamps moved on by the K / N loops before it
//   /live/V/NAME       DIR/live/V/NAME (an fMP4 stream's init segment)
//   /stream/NAME.flv   an HTTP-FLV live stream made from the loop DIR/NAME.flv
//   /stream/NAME       DIR/NAME sent round and round, at its own pace
//   /media/NAME        DIR/NAME, with byte ranges
#pragma once

#include <libsoup/soup.h>

#include <string>

namespace zentavi::test {

class LiveMedia {
 public:
  // The live streams' clock starts now: segment 0 goes out first.
  explicit LiveMedia(std::string folder);
  LiveMedia(const LiveMedia&) = delete;
  LiveMedia& operator=(const LiveMedia&) = delete;

  // Answers `msg` if `path` is one of the routes above with a file behind it.
  bool serve(SoupServerMessage* msg, const std::string& path) const;

 private:
  bool serveLive(SoupServerMessage* msg, const std::string& rest) const;

  std::string folder_;
  gint64 started_;             // monotonic µs
  gint64 startedUnixSeconds_;  // the same moment on the wall clock
};

}  // namespace zentavi::test
