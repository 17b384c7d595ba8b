/*
 * Builds ISO BMFF boxes by hand and checks the mp4_timestamps helpers. They shift a tfdt decode
 * time within its version's width, read each track's timescale from the trak boxes of an init
 * segment, and move a media segment on by a number of seconds, each track in its own timescale,
 * together with its sidx. Expected segments come from the same builders, so any byte other than
 * the times that differs fails the comparison.
 */
#include "tests/service/mp4_timestamps.h"

#include <gtest/gtest.h>

#include <vector>

namespace zentavi::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low `size` bytes of `value`, most significant first.
void appendBig(Bytes& out, std::uint64_t value, int size) {
  for (int i = size - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A box is a 32-bit size that counts its own 8-byte header, then a four-character type, then its
// contents.
Bytes box(const char* type, const Bytes& contents) {
  Bytes out;
  appendBig(out, 8 + contents.size(), 4);
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), contents.begin(), contents.end());
  return out;
}

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

Bytes tfdt(int version, std::uint64_t time) {
  // The version byte, then three flag bytes left at zero.
  Bytes contents = {static_cast<std::uint8_t>(version), 0, 0, 0};
  // Version 1 stores the decode time in 8 bytes, version 0 in 4.
  appendBig(contents, time, version == 1 ? 8 : 4);
  return box("tfdt", contents);
}

// tkhd's track_ID and mdhd's timescale both follow the version, flags and
// two times; what comes after them does not matter here.
Bytes afterTwoTimes(const char* type, int version, std::uint32_t value) {
  Bytes contents = {static_cast<std::uint8_t>(version), 0, 0, 0};
  // The two times take 8 bytes each in version 1 and 4 bytes each in version 0.
  appendBig(contents, 0, version == 1 ? 16 : 8);
  appendBig(contents, value, 4);
  appendBig(contents, 0, 4);
  return box(type, contents);
}

// The track id goes in tkhd and the timescale in the mdhd inside mdia, both at the same offset
// after the two times.
Bytes trak(std::uint32_t track, std::uint32_t timescale, int version) {
  return box("trak", concat({afterTwoTimes("tkhd", version, track),
                             box("mdia", afterTwoTimes("mdhd", version, timescale))}));
}

Bytes traf(std::uint32_t track, int version, std::uint64_t time) {
  Bytes tfhd = {0, 0x02, 0, 0};
  // The track id after tfhd's version and flags is what the segment's times are matched to a
  // timescale by.
  appendBig(tfhd, track, 4);
  return box("traf", concat({box("tfhd", tfhd), tfdt(version, time), box("trun", {0, 0, 0, 0, 0, 0, 0, 0})}));
}

Bytes sidx(std::uint32_t timescale, std::uint64_t earliest) {
  // Version 1, so the earliest time that follows the timescale takes 8 bytes.
  Bytes contents = {1, 0, 0, 0, 0, 0, 0, 1};
  appendBig(contents, timescale, 4);
  appendBig(contents, earliest, 8);
  return box("sidx", concat({contents, Bytes(8, 0)}));
}

std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(Mp4Timestamps, TfdtMovesOnInItsOwnWidth) {
  struct Case {
    const char* what;
    int version;
    std::uint64_t time, ticks;
    bool moved;
    std::uint64_t expected;
  };
  // 409600 ticks is 32 s at 12800, and 1536000 is 32 s at 48000. Version 0 cannot hold 0xFFFFFF00
  // + 0x200, so the box stays as it was and false comes back. Adding 0xFF lands exactly on
  // 0xFFFFFFFF, which is allowed.
  const Case cases[] = {
      {"version 0", 0, 384000, 409600, true, 793600},
      {"version 1", 1, 1440768, 1536000, true, 2976768},
      {"version 1 past 32 bits", 1, 0xFFFFFF00u, 0x200, true, 0x100000100u},
      {"version 0 that would overflow", 0, 0xFFFFFF00u, 0x200, false, 0xFFFFFF00u},
      {"version 0 up to its last value", 0, 0xFFFFFF00u, 0xFF, true, 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    Bytes box = tfdt(c.version, c.time);
    EXPECT_EQ(shiftTfdt(box, c.ticks), c.moved) << c.what;
    EXPECT_EQ(box, tfdt(c.version, c.expected)) << c.what;
  }
}

TEST(Mp4Timestamps, TimescalesComeFromEachTrack) {
  // Track 1 uses version 0 headers and track 2 version 1, so both field widths are read.
  const Bytes init = concat(
      {box("ftyp", {'i', 's', 'o', '5'}), box("moov", concat({trak(1, 12800, 0), trak(2, 48000, 1)}))});
  EXPECT_EQ(readTrackTimescales(text(init)), (TrackTimescales{{1, 12800}, {2, 48000}}));
}

TEST(Mp4Timestamps, SegmentMovesEachTrackInItsTimescale) {
  const TrackTimescales timescales = {{1, 12800}, {2, 48000}};
  // The segment after `loops` passes of 32 s: video and the sidx move by 409600 ticks at 12800,
  // audio by 1536000 at 48000.
  const auto segment = [](std::uint64_t loops) {
    return concat(
        {box("styp", {'m', 's', 'd', 'h'}), sidx(12800, 384000 + loops * 409600),
         box("moof", concat({traf(1, 1, 384000 + loops * 409600), traf(2, 0, 1440768 + loops * 1536000)})),
         box("mdat", {1, 2, 3})});
  };
  EXPECT_EQ(shiftedSegment(text(segment(0)), timescales, 32), text(segment(1)));
  // Shifting by 64 s matches two loops, not one.
  EXPECT_EQ(shiftedSegment(text(segment(0)), timescales, 64), text(segment(2)));
}

TEST(Mp4Timestamps, SegmentOfAnUnknownTrackIsNotMoved) {
  const Bytes segment = box("moof", traf(3, 1, 0));
  // Track 3 has no timescale in the list, so the whole segment gives nullopt.
  EXPECT_EQ(shiftedSegment(text(segment), {{1, 12800}}, 32), std::nullopt);
}

}  // namespace
}  // namespace zentavi::test
