/*
 * Checks the helpers that move MPEG transport stream timestamps on by a number of 90 kHz ticks:
 * each 33-bit value wraps modulo 2^33, PTS and DTS in PES headers and the PCR base in adaptation
 * fields are rewritten in place with their marker and reserved bits kept, and whole packets are
 * changed only where a PES starts or a PCR is present.
 */
#include "tests/service/ts_timestamps.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace zentavi::test {
namespace {

// Timestamps are 33 bits wide, so every sum is taken modulo this value.
constexpr std::uint64_t kWrap = std::uint64_t{1} << 33;

// A timestamp field as a multiplexer writes it: a 4-bit prefix, 33 bits and
// three marker bits.
std::array<std::uint8_t, 5> timestampField(std::uint8_t prefix, std::uint64_t t) {
  // Bits 32 to 30 go in the first byte beside the prefix, then 15 bits, then 15 bits, each group
  // followed by a marker bit set to 1.
  return {static_cast<std::uint8_t>(prefix << 4 | ((t >> 29) & 0x0E) | 1), static_cast<std::uint8_t>(t >> 22),
          static_cast<std::uint8_t>(((t >> 14) & 0xFE) | 1), static_cast<std::uint8_t>(t >> 7),
          static_cast<std::uint8_t>(((t << 1) & 0xFE) | 1)};
}

std::vector<std::uint8_t> pesHeader(std::uint8_t streamId, std::vector<std::uint64_t> times) {
  // PTS_DTS flags: 0xC0 for PTS and DTS, 0x80 for PTS alone, 0 for neither.
  const std::uint8_t flags = times.size() == 2 ? 0xC0 : times.size() == 1 ? 0x80 : 0;
  std::vector<std::uint8_t> pes = {
      0, 0, 1, streamId, 0, 0, 0x80, flags, static_cast<std::uint8_t>(5 * times.size())};
  // A PTS takes prefix 3 when a DTS follows and 2 when it stands alone; the DTS takes prefix 1.
  const std::uint8_t prefixes[] = {static_cast<std::uint8_t>(times.size() == 2 ? 3 : 2), 1};
  for (std::size_t i = 0; i < times.size(); ++i)
    for (std::uint8_t byte : timestampField(prefixes[i], times[i])) pes.push_back(byte);
  pes.push_back(0xAB);  // the first byte of the elementary stream
  return pes;
}

// The 33-bit base fills the first four bytes and the top bit of the fifth, followed by six
// reserved one bits and the 9-bit extension.
std::array<std::uint8_t, 6> pcrField(std::uint64_t base, std::uint16_t extension) {
  return {static_cast<std::uint8_t>(base >> 25),
          static_cast<std::uint8_t>(base >> 17),
          static_cast<std::uint8_t>(base >> 9),
          static_cast<std::uint8_t>(base >> 1),
          static_cast<std::uint8_t>((base & 1) << 7 | 0x7E | (extension >> 8)),
          static_cast<std::uint8_t>(extension)};
}

TEST(TsTimestamps, AddTicksWrapsAt33Bits) {
  struct Case {
    std::uint64_t timestamp, ticks, expected;
  };
  const Case cases[] = {
      {0, 0, 0},
      {126000, 2880000, 3006000},
      {kWrap - 1, 1, 0},
      {kWrap - 90000, 180000, 90000},
      {5, 3 * kWrap + 2, 7},
  };
  // The last case adds three whole wraps plus 2, so 5 becomes 7.
  for (const Case& c : cases) EXPECT_EQ(addTicks33(c.timestamp, c.ticks), c.expected) << c.timestamp;
}

TEST(TsTimestamps, PesHeaderTimestampsMoveOnAndKeepTheirFraming) {
  struct Case {
    const char* what;
    std::uint8_t streamId;
    std::vector<std::uint64_t> before;
    std::uint64_t ticks;
    std::vector<std::uint64_t> after;
  };
  const Case cases[] = {
      {"audio, PTS only", 0xC0, {126000}, 2880000, {3006000}},
      {"video, PTS and DTS", 0xE0, {133200, 129600}, 2880000, {3013200, 3009600}},
      {"PTS past the 33-bit wrap", 0xC0, {kWrap - 1000}, 3000, {2000}},
      {"PTS and DTS either side of the wrap", 0xE0, {kWrap - 100, kWrap - 3700}, 3600, {3500, kWrap - 100}},
      {"no timestamps", 0xE0, {}, 2880000, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> pes = pesHeader(c.streamId, c.before);
    shiftPesHeader(pes, c.ticks);
    EXPECT_EQ(pes, pesHeader(c.streamId, c.after)) << c.what;
  }
}

// Stream id 0xBE is a padding stream, whose 0xFF bytes sit where a PES header keeps its flags;
// treating them as flags would corrupt the padding.
TEST(TsTimestamps, PaddingWhoseBytesLookLikeFlagsIsLeftAlone) {
  std::vector<std::uint8_t> padding = {0, 0, 1, 0xBE, 0, 8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const auto original = padding;
  shiftPesHeader(padding, 90000);
  EXPECT_EQ(padding, original);
}

// An extension of 0x1FF shares its byte with the base's low bit, so a shift of 2 must change only
// that bit: 1 + 2 gives 3.
TEST(TsTimestamps, PcrBaseMovesOnAndItsExtensionStays) {
  struct Case {
    std::uint64_t base;
    std::uint16_t extension;
    std::uint64_t ticks, expectedBase;
  };
  const Case cases[] = {
      {0, 0, 2880000, 2880000},
      {63000, 299, 2880000, 2943000},
      {1, 0x1FF, 2, 3},
      {kWrap - 10, 123, 20, 10},
  };
  for (const Case& c : cases) {
    auto pcr = pcrField(c.base, c.extension);
    shiftPcr(pcr, c.ticks);
    EXPECT_EQ(pcr, pcrField(c.expectedBase, c.extension)) << c.base;
  }
}

TEST(TsTimestamps, PacketWithPcrAndPesStartHasBothMoved) {
  std::array<std::uint8_t, kTsPacketSize> packet{};
  packet.fill(0xFF);
  // Sync byte 0x47, payload start bit in 0x41 with PID 0x100, adaptation field plus payload, an
  // adaptation length of 7 and the PCR flag.
  const std::uint8_t header[] = {0x47, 0x41, 0x00, 0x30, 7, 0x10};  // PUSI, PID 256, adaptation and payload
  std::copy(std::begin(header), std::end(header), packet.begin());
  const auto pcr = pcrField(126000, 5);
  // The PCR follows the 4-byte header, the length byte and the flags byte, and the PES begins at
  // 12, right after the 7-byte adaptation field.
  std::copy(pcr.begin(), pcr.end(), packet.begin() + 6);
  const auto pes = pesHeader(0xE0, {129600, 126000});
  std::copy(pes.begin(), pes.end(), packet.begin() + 12);
  auto expected = packet;
  const auto movedPcr = pcrField(126000 + 90000, 5);
  const auto movedPes = pesHeader(0xE0, {129600 + 90000, 126000 + 90000});
  std::copy(movedPcr.begin(), movedPcr.end(), expected.begin() + 6);
  std::copy(movedPes.begin(), movedPes.end(), expected.begin() + 12);

  std::string stream(reinterpret_cast<const char*>(packet.data()), packet.size());
  // Only whole 188-byte packets are rewritten; the trailing 100 bytes must come out unchanged.
  stream += stream.substr(0, 100);  // a partial packet at the end stays as it is
  shiftTransportStream(stream, 90000);
  EXPECT_EQ(stream.substr(0, kTsPacketSize),
            std::string(reinterpret_cast<const char*>(expected.data()), expected.size()));
  EXPECT_EQ(stream.substr(kTsPacketSize), std::string(reinterpret_cast<const char*>(packet.data()), 100));
}

TEST(TsTimestamps, PacketThatContinuesAPesIsLeftAlone) {
  std::array<std::uint8_t, kTsPacketSize> packet{};
  const auto pes = pesHeader(0xE0, {129600, 126000});
  // Without the payload start bit the bytes are read as elementary stream data, so even a
  // valid-looking PES header in them stays untouched.
  packet[0] = 0x47, packet[1] = 0x01, packet[3] = 0x10;  // no PUSI: the bytes are elementary stream
  std::copy(pes.begin(), pes.end(), packet.begin() + 4);
  const auto original = packet;
  shiftTsPacket(packet, 90000);
  EXPECT_EQ(packet, original);
}

}  // namespace
}  // namespace zentavi::test
