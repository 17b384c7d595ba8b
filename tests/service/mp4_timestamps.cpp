/*
 * Walks ISO BMFF boxes in place to move fMP4 segments along the timeline. boxesIn splits a byte
 * span into boxes, and childrenOf descends one level. readTrackTimescales maps track IDs to
 * timescales from an init segment's moov/trak boxes. shiftedSegment adds a number of seconds to
 * each top-level sidx and to each moof/traf's tfdt, turning seconds into ticks with the box's or
 * track's timescale. Edits go into the segment string's own bytes; a failure partway returns
 * nothing, and the partly edited string is dropped.
 */
#include "tests/service/mp4_timestamps.h"

#include <limits>
#include <string_view>
#include <vector>

namespace zentavi::test {
namespace {

using Bytes = std::span<std::uint8_t>;

// type and both spans point into the buffer the box was read from, so a Box lives only as long as
// that buffer.
struct Box {
  std::string_view type;
  Bytes whole;     // header included, as the shift functions take it
  Bytes contents;  // after the header
};

// E.g. bytes 00 00 01 00 with size 4 give 256.
std::uint64_t readBig(Bytes at, std::size_t size) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < size; ++i) value = value << 8 | at[i];
  return value;
}

void writeBig(Bytes at, std::size_t size, std::uint64_t value) {
  // Fills from the last byte backwards; bits above size bytes are dropped.
  for (std::size_t i = size; i-- > 0; value >>= 8) at[i] = static_cast<std::uint8_t>(value);
}

// The boxes laid end to end in `data`, up to the first one that does not fit.
std::vector<Box> boxesIn(Bytes data) {
  std::vector<Box> boxes;
  // A box needs at least 8 bytes for its size and type.
  for (std::size_t at = 0; at + 8 <= data.size();) {
    std::uint64_t size = readBig(data.subspan(at), 4);
    std::size_t header = 8;
    // Size 1 means a 64-bit size follows the type, making the header 16 bytes.
    if (size == 1 && at + 16 <= data.size()) size = readBig(data.subspan(at + 8), 8), header = 16;
    // Size 0 means the box runs to the end of data.
    if (size == 0) size = data.size() - at;
    // Stops at the first box that is malformed or overruns; the boxes before it are kept.
    if (size < header || size > data.size() - at) break;
    const Bytes whole = data.subspan(at, static_cast<std::size_t>(size));
    boxes.push_back(
        {std::string_view(reinterpret_cast<const char*>(whole.data()) + 4, 4), whole, whole.subspan(header)});
    at += whole.size();
  }
  return boxes;
}

std::vector<Box> childrenOf(const std::vector<Box>& boxes, std::string_view type) {
  std::vector<Box> children;
  for (const Box& box : boxes)
    if (box.type == type)
      for (const Box& child : boxesIn(box.contents)) children.push_back(child);
  return children;
}

// tkhd's track_ID and mdhd's timescale sit at the same place: after the
// version and flags and two times, 32-bit in version 0 and 64-bit in 1.
std::optional<std::uint32_t> fieldAfterTwoTimes(const std::vector<Box>& boxes, std::string_view type) {
  for (const Box& box : boxes) {
    if (box.type != type || box.contents.empty()) continue;
    // Version 1 has 4 bytes of version and flags plus two 8-byte times, so 20; version 0 has 4 + 4
    // + 4, so 12.
    const std::size_t at = box.contents[0] == 1 ? 20 : 12;
    // Only the first box of the type counts; if it is too short, later ones are not tried.
    if (box.contents.size() < at + 4) return std::nullopt;
    return static_cast<std::uint32_t>(readBig(box.contents.subspan(at), 4));
  }
  return std::nullopt;
}

bool addToTime(Bytes field, bool wide, std::uint64_t ticks) {
  const std::size_t size = wide ? 8 : 4;
  if (field.size() < size) return false;
  const std::uint64_t time = readBig(field, size);
  const std::uint64_t limit = wide ? std::numeric_limits<std::uint64_t>::max() : 0xFFFFFFFFu;
  // Checked by subtraction so time + ticks cannot wrap. E.g. a 32-bit time 0xFFFFFF00 plus 0x200
  // ticks fails and writes nothing.
  if (ticks > limit - time) return false;
  writeBig(field, size, time + ticks);
  return true;
}

bool shiftTraf(const Box& traf, const TrackTimescales& timescales, std::uint64_t seconds) {
  const std::vector<Box> children = boxesIn(traf.contents);
  std::optional<std::uint32_t> track;
  for (const Box& box : children)
    if (box.type == "tfhd" && box.contents.size() >= 8)
      track = static_cast<std::uint32_t>(readBig(box.contents.subspan(4), 4));
  const auto timescale = track ? timescales.find(*track) : timescales.end();
  // No tfhd, or a track the init segment did not list, fails the whole segment.
  if (timescale == timescales.end()) return false;
  for (const Box& box : children)
    if (box.type == "tfdt" && !shiftTfdt(box.whole, seconds * timescale->second)) return false;
  return true;
}

}  // namespace

TrackTimescales readTrackTimescales(const std::string& init) {
  // Copied because boxesIn takes a mutable span while init is const.
  std::string copy = init;
  const Bytes data(reinterpret_cast<std::uint8_t*>(copy.data()), copy.size());
  TrackTimescales timescales;
  for (const Box& trak : childrenOf(boxesIn(data), "moov")) {
    if (trak.type != "trak") continue;
    const std::vector<Box> inTrak = boxesIn(trak.contents);
    const auto track = fieldAfterTwoTimes(inTrak, "tkhd");
    const auto timescale = fieldAfterTwoTimes(childrenOf(inTrak, "mdia"), "mdhd");
    // Tracks missing either field are skipped; a repeated track ID keeps the later timescale.
    if (track && timescale) timescales[*track] = *timescale;
  }
  return timescales;
}

bool shiftTfdt(Bytes tfdt, std::uint64_t ticks) {
  const auto boxes = boxesIn(tfdt);
  // The span must hold exactly one box.
  if (boxes.size() != 1 || boxes[0].type != "tfdt" || boxes[0].contents.size() < 8) return false;
  // baseMediaDecodeTime follows version and flags; it is 64-bit when the version is 1.
  return addToTime(boxes[0].contents.subspan(4), boxes[0].contents[0] == 1, ticks);
}

bool shiftSidx(Bytes sidx, std::uint64_t seconds) {
  const auto boxes = boxesIn(sidx);
  if (boxes.size() != 1 || boxes[0].type != "sidx" || boxes[0].contents.size() < 12) return false;
  const Bytes contents = boxes[0].contents;
  // The timescale comes after version and flags and the 4-byte reference_ID.
  const std::uint64_t timescale = readBig(contents.subspan(8), 4);
  // earliest_presentation_time is at 12; addToTime rejects a box too short for an 8-byte version-1
  // time.
  return addToTime(contents.subspan(12), contents[0] == 1, seconds * timescale);
}

std::optional<std::string> shiftedSegment(std::string segment, const TrackTimescales& timescales,
                                          std::uint64_t seconds) {
  const Bytes data(reinterpret_cast<std::uint8_t*>(segment.data()), segment.size());
  const std::vector<Box> top = boxesIn(data);
  for (const Box& box : top)
    if (box.type == "sidx" && !shiftSidx(box.whole, seconds)) return std::nullopt;
  for (const Box& traf : childrenOf(top, "moof"))
    if (traf.type == "traf" && !shiftTraf(traf, timescales, seconds)) return std::nullopt;
  return segment;
}

}  // namespace zentavi::test
