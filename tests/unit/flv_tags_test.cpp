/*
 * Builds FLV tags byte by byte and checks the flv_tags helpers against them: reading and writing a
 * tag's timestamp, shifting every whole tag in a buffer by a fixed time, and readFlvLoop, which
 * splits a file into its header, its configuration tags and a body that can be looped, with the
 * body's length and keyframe offsets. Expected results come from the same builders as the inputs,
 * with only the times changed, so any other byte that differs fails the comparison.
 */
#include "tests/service/flv_tags.h"

#include <gtest/gtest.h>

#include <vector>

namespace zentavi::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// FLV tag type codes for audio, video and script data.
constexpr std::uint8_t kAudio = 8, kVideo = 9, kScript = 18;

// Writes the low `size` bytes of `value`, most significant first. Higher bytes are dropped.
void appendBig(std::string& out, std::size_t value, int size) {
  for (int i = size - 1; i >= 0; --i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// A whole tag as a multiplexer writes it, its trailing size included.
std::string tag(std::uint8_t type, std::uint32_t milliseconds, const Bytes& data) {
  std::string out(1, static_cast<char>(type));
  appendBig(out, data.size(), 3);
  // The timestamp is split in two: its low 24 bits go here, and bits 24 to 31 go in the extended
  // byte that follows. So 0x1000000 writes zeros here and 1 after them.
  appendBig(out, milliseconds & 0xFFFFFF, 3);
  out.push_back(static_cast<char>(milliseconds >> 24));
  appendBig(out, 0, 3);  // stream id
  out.append(data.begin(), data.end());
  // The trailing size counts the tag header and the data, not these four bytes.
  appendBig(out, kFlvTagHeadSize + data.size(), 4);
  return out;
}

// Video: keyframe or inter frame (high nibble), AVC (7), then the packet type.
std::string avcConfiguration() { return tag(kVideo, 0, {0x17, 0, 0, 0, 0, 0x01, 0x42}); }
std::string keyframe(std::uint32_t ms) { return tag(kVideo, ms, {0x17, 1, 0, 0, 0, 0x65}); }
std::string interFrame(std::uint32_t ms) { return tag(kVideo, ms, {0x27, 1, 0, 0, 0, 0x41}); }
// Packet type 2 is the end of the sequence, which carries no data after the composition time.
std::string endOfSequence(std::uint32_t ms) { return tag(kVideo, ms, {0x17, 2, 0, 0, 0}); }
// Audio: AAC (10) and its packet type.
std::string aacConfiguration() { return tag(kAudio, 0, {0xAF, 0, 0x11, 0x90}); }
// Has no bytes after its packet type.
std::string emptyAacConfiguration() { return tag(kAudio, 0, {0xAF, 0}); }
std::string aacFrame(std::uint32_t ms) { return tag(kAudio, ms, {0xAF, 1, 0x21}); }
std::string metadata() {
  return tag(kScript, 0, {2, 0, 10, 'o', 'n', 'M', 'e', 't', 'a', 'D', 'a', 't', 'a'});
}

// The file head is 13 bytes: the header, whose last field gives its own length as 9, then the zero
// size of the tag before the first.
std::string fileHead() { return std::string("FLV\x01\x05\0\0\0\x09\0\0\0\0", 13); }

// Reads the timestamp of a whole tag held in a string through a byte span.
std::uint32_t timestampOf(const std::string& t) {
  return flvTagTimestamp({reinterpret_cast<const std::uint8_t*>(t.data()), t.size()});
}

TEST(FlvTags, TimestampsKeepTheirExtendedByteOnTop) {
  struct Case {
    std::uint32_t milliseconds;
  };
  // 0xFFFFFF is the most the 24-bit part holds, while 0x1000000 and 0xFEDCBA98 also need the
  // extended byte.
  for (const Case c : {Case{0}, Case{40}, Case{32000}, Case{0xFFFFFF}, Case{0x1000000}, Case{0xFEDCBA98}}) {
    // The test overwrites a frame built at time 0, so the result must equal the builder's own
    // frame at the new time, with no other byte changed.
    std::string t = aacFrame(0);
    auto bytes = std::span(reinterpret_cast<std::uint8_t*>(t.data()), t.size());
    setFlvTagTimestamp(bytes, c.milliseconds);
    EXPECT_EQ(t, aacFrame(c.milliseconds)) << c.milliseconds;
    EXPECT_EQ(timestampOf(t), c.milliseconds);
  }
}

TEST(FlvTags, EveryWholeTagMovesOnAndNothingElseChanges) {
  struct Case {
    const char* what;
    std::uint32_t before, shift, after;
  };
  // 0xFFFFF0 + 0x20 = 0x1000010 carries into the extended byte, and 0xFFFFFFF0 + 0x20 wraps modulo
  // 2^32 to 0x10.
  const Case cases[] = {
      {"one pass on", 1960, 32000, 33960},
      {"past 24 bits, into the extended byte", 0xFFFFF0, 0x20, 0x1000010},
      {"past 32 bits: wraps as the field does", 0xFFFFFFF0, 0x20, 0x10},
      {"no shift", 80, 0, 80},
  };
  for (const Case& c : cases) {
    std::string tags = keyframe(c.before) + aacFrame(c.before) + interFrame(c.before + 40);
    // These first 9 bytes already hold the whole timestamp, yet the tag is incomplete, so the
    // shift must leave it as it was.
    const std::string partial = aacFrame(c.before).substr(0, 9);
    tags += partial;
    shiftFlvTags(tags, c.shift);
    EXPECT_EQ(tags, keyframe(c.after) + aacFrame(c.after) + interFrame(c.after + 40) + partial) << c.what;
  }
}

TEST(FlvTags, ALoopKeepsConfigurationInItsHeadAndFramesInItsBody) {
  // As ffmpeg writes AAC from ADTS: an empty configuration, then the real one.
  const std::string file = fileHead() + metadata() + avcConfiguration() + emptyAacConfiguration() +
                           aacConfiguration() + keyframe(0) + aacFrame(0) + interFrame(40) + aacFrame(21) +
                           keyframe(80) + interFrame(120) + endOfSequence(120);
  const auto loop = readFlvLoop(file);
  ASSERT_TRUE(loop);
  EXPECT_EQ(loop->fileHeader, fileHead());
  // Only the second AAC configuration, the non-empty one, is kept, after the metadata and the AVC
  // configuration.
  EXPECT_EQ(loop->configuration, metadata() + avcConfiguration() + aacConfiguration());
  // The end of sequence is left out: the stream goes on.
  EXPECT_EQ(loop->body,
            keyframe(0) + aacFrame(0) + interFrame(40) + aacFrame(21) + keyframe(80) + interFrame(120));
  // The video frames are 40 ms apart, so the last one at 120 gives 120 + 40 = 160.
  EXPECT_EQ(loop->milliseconds, 160u) << "the last frame's time plus one frame";
  ASSERT_EQ(loop->keyframes.size(), 2u);
  EXPECT_EQ(loop->keyframes[0].milliseconds, 0u);
  // Keyframe offsets count from the start of the body, not from the start of the file.
  EXPECT_EQ(loop->keyframes[0].offset, 0u);
  EXPECT_EQ(loop->keyframes[1].milliseconds, 80u);
  // The second keyframe's offset must point at the exact bytes of that tag.
  EXPECT_EQ(loop->body.substr(loop->keyframes[1].offset, keyframe(80).size()), keyframe(80));
}

TEST(FlvTags, WhatCannotBeALoopIsRefused) {
  struct Case {
    const char* what;
    std::string file;
  };
  // An offset of 0x40 points past the 13 bytes given. A single video frame leaves no interval to
  // take a frame time from. A loop must start on a keyframe.
  const Case cases[] = {
      {"empty", ""},
      {"not FLV", "RIFF" + std::string(20, '\0')},
      {"a header past the end", std::string("FLV\x01\x05\0\0\0\x40\0\0\0\0", 13)},
      {"no video", fileHead() + aacConfiguration() + aacFrame(0) + aacFrame(21)},
      {"one video frame: no frame time", fileHead() + avcConfiguration() + keyframe(0)},
      {"starts on an inter frame", fileHead() + avcConfiguration() + interFrame(0) + keyframe(40)},
  };
  for (const Case& c : cases) EXPECT_FALSE(readFlvLoop(c.file)) << c.what;
}

TEST(FlvTags, ACutOffLastTagIsLeftOut) {
  const std::string whole = fileHead() + avcConfiguration() + keyframe(0) + interFrame(40);
  // Only 20 bytes of a keyframe are given, which is not a whole tag.
  const auto loop = readFlvLoop(whole + keyframe(80).substr(0, 20));
  ASSERT_TRUE(loop);
  EXPECT_EQ(loop->body, keyframe(0) + interFrame(40));
  // Only the two whole frames are counted: 40 + 40 = 80.
  EXPECT_EQ(loop->milliseconds, 80u);
}

}  // namespace
}  // namespace zentavi::test
