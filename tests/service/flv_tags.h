// Reads an FLV file as a loop and moves its tags along the timeline, so that
// the loop sent end to end runs on as one endless live stream, as an HTTP-FLV
// server's does, instead of starting again at zero on every pass.
//
// An FLV file is a 9-byte header, a 4-byte zero, then tags, each an 11-byte
// head (type, data size, timestamp in ms, stream id), its data and the 4-byte
// size of the tag just ended.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zentavi::test {

inline constexpr std::size_t kFlvTagHeadSize = 11;

// A tag's timestamp: 24 bits and an extended byte on top, milliseconds.
std::uint32_t flvTagTimestamp(std::span<const std::uint8_t> tag);
void setFlvTagTimestamp(std::span<std::uint8_t> tag, std::uint32_t milliseconds);

// Every whole tag in `tags` (each with its trailing size) moves on by
// `milliseconds`, wrapping as the 32-bit field does; a trailing partial tag
// is left alone.
void shiftFlvTags(std::string& tags, std::uint32_t milliseconds);

struct FlvLoop {
  // The file header and the zero size after it: sent first.
  std::string fileHeader;
  // The metadata and the codecs' configuration (the AVC and AAC sequence
  // headers), whole tags: sent once, before the first frame. An empty AAC
  // configuration is left out.
  std::string configuration;
  // The audio and video frames, whole tags; the end-of-sequence tag an
  // encoder closes the file with is left out, since the stream goes on.
  std::string body;
  // How long one pass lasts: the last video frame's time plus one frame.
  std::uint32_t milliseconds = 0;
  // Where each video keyframe's tag starts in `body`, and its time: a
  // viewer who tunes in is sent the stream from one of them.
  struct Keyframe {
    std::uint32_t milliseconds;
    std::size_t offset;
  };
  std::vector<Keyframe> keyframes;
};

// Nothing when `file` is not an FLV file with H.264 video whose first frame
// is a keyframe.
std::optional<FlvLoop> readFlvLoop(const std::string& file);

}  // namespace zentavi::test
