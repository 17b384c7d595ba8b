/*
 * Parses FLV bytes tag by tag and rewrites tag timestamps in place. tagLengthAt walks from one
 * whole tag to the next, and kindOf sorts each tag into configuration, frame, keyframe, dropped or
 * other. readFlvLoop uses both to split a file into header, configuration and body, recording
 * keyframe offsets and the loop's length. shiftFlvTags adds one offset to every whole tag's
 * timestamp.
 */
#include "tests/service/flv_tags.h"

namespace zentavi::test {
namespace {

constexpr std::size_t kFileHeadSize = 9, kTagSizeFieldSize = 4;
constexpr std::uint8_t kAudioTag = 8, kVideoTag = 9;
constexpr std::uint8_t kAvcCodec = 7, kKeyframe = 1, kAacFormat = 10;
constexpr std::uint8_t kConfiguration = 0, kEndOfSequence = 2;  // AVC and AAC packet types

std::span<const std::uint8_t> bytesOf(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::size_t bigEndian(std::span<const std::uint8_t> b) {
  std::size_t value = 0;
  // E.g. bytes 01 02 give 258.
  for (std::uint8_t byte : b) value = value << 8 | byte;
  return value;
}

// The whole tag at `at`, its trailing size included; 0 when it does not fit.
std::size_t tagLengthAt(std::span<const std::uint8_t> data, std::size_t at) {
  // Written as a subtraction so a position near the end cannot overflow at + 11; at must not be
  // past the end.
  if (data.size() - at < kFlvTagHeadSize) return 0;
  // The data size is in bytes 1 to 3, e.g. 100 gives 11 + 100 + 4 = 115.
  const std::size_t length = kFlvTagHeadSize + bigEndian(data.subspan(at + 1, 3)) + kTagSizeFieldSize;
  return data.size() - at < length ? 0 : length;
}

enum class Kind { Configuration, Frame, Keyframe, LeftOut, Other };

Kind kindOf(std::span<const std::uint8_t> tag) {
  const auto data = tag.subspan(kFlvTagHeadSize, tag.size() - kFlvTagHeadSize - kTagSizeFieldSize);
  // The low nibble is the codec, the high nibble the frame type.
  if (tag[0] == kVideoTag && data.size() >= 2 && (data[0] & 0x0F) == kAvcCodec) {
    if (data[1] == kConfiguration) return Kind::Configuration;
    if (data[1] == kEndOfSequence) return Kind::LeftOut;
    return data[0] >> 4 == kKeyframe ? Kind::Keyframe : Kind::Frame;
  }
  // ffmpeg, muxing AAC whose configuration it learns only from the first
  // frame, writes an empty configuration first and the real one after it.
  if (tag[0] == kAudioTag && data.size() >= 2 && data[0] >> 4 == kAacFormat && data[1] == kConfiguration)
    return data.size() > 2 ? Kind::Configuration : Kind::LeftOut;
  // Video of another codec also falls under Other and so lands in the configuration.
  return tag[0] == kAudioTag ? Kind::Frame : Kind::Other;  // script data is Other
}

}  // namespace

std::uint32_t flvTagTimestamp(std::span<const std::uint8_t> tag) {
  // Byte 7 holds the top 8 bits, e.g. bytes 4 to 7 as 00 01 00 01 give 0x01000100.
  return static_cast<std::uint32_t>(tag[7]) << 24 | static_cast<std::uint32_t>(bigEndian(tag.subspan(4, 3)));
}

void setFlvTagTimestamp(std::span<std::uint8_t> tag, std::uint32_t milliseconds) {
  tag[4] = static_cast<std::uint8_t>(milliseconds >> 16);
  tag[5] = static_cast<std::uint8_t>(milliseconds >> 8);
  tag[6] = static_cast<std::uint8_t>(milliseconds);
  tag[7] = static_cast<std::uint8_t>(milliseconds >> 24);
}

void shiftFlvTags(std::string& tags, std::uint32_t milliseconds) {
  const std::span<std::uint8_t> data(reinterpret_cast<std::uint8_t*>(tags.data()), tags.size());
  // Stops at the end or at the first tag that does not fit.
  for (std::size_t at = 0, length; (length = tagLengthAt(data, at)) != 0; at += length) {
    const auto tag = data.subspan(at, length);
    setFlvTagTimestamp(tag, flvTagTimestamp(tag) + milliseconds);  // unsigned: wraps at 2^32
  }
}

std::optional<FlvLoop> readFlvLoop(const std::string& file) {
  const auto data = bytesOf(file);
  // Needs at least the header and the first size field, and the "FLV" signature.
  if (data.size() < kFileHeadSize + kTagSizeFieldSize || file.compare(0, 3, "FLV") != 0) return std::nullopt;
  // The header's data offset (bytes 5 to 8) plus the 4-byte zero, usually 9 + 4 = 13.
  const std::size_t headSize = bigEndian(data.subspan(5, 4)) + kTagSizeFieldSize;
  if (headSize > data.size()) return std::nullopt;
  FlvLoop loop;
  loop.fileHeader = file.substr(0, headSize);
  std::optional<std::uint32_t> lastVideo, frameTime;
  for (std::size_t at = headSize, length; (length = tagLengthAt(data, at)) != 0; at += length) {
    const auto tag = data.subspan(at, length);
    const Kind kind = kindOf(tag);
    if (kind == Kind::LeftOut) continue;
    if (kind == Kind::Configuration || kind == Kind::Other) {
      loop.configuration.append(file, at, length);
      continue;
    }
    if (tag[0] == kVideoTag) {
      const std::uint32_t time = flvTagTimestamp(tag);
      // Recorded before the append, so the offset is where this tag starts in body.
      if (kind == Kind::Keyframe) loop.keyframes.push_back({time, loop.body.size()});
      // After the loop this holds the gap between the last two video tags.
      if (lastVideo) frameTime = time - *lastVideo;
      // The first video tag must be a keyframe; otherwise there would be nowhere to tune in from.
      if (!lastVideo && kind != Kind::Keyframe) return std::nullopt;
      lastVideo = time;
    }
    loop.body.append(file, at, length);
  }
  // At least two video tags are needed to know a frame's length.
  if (!frameTime) return std::nullopt;
  // E.g. the last video tag at 9960 ms with frames 40 ms apart gives a 10000 ms loop.
  loop.milliseconds = *lastVideo + *frameTime;
  return loop;
}

}  // namespace zentavi::test
