/*
 * Adds a tick offset, in place, to the clock values inside 188-byte MPEG-TS packets.
 * shiftTransportStream walks whole packets; shiftTsPacket shifts the PCR in the adaptation field
 * and, when the payload starts a PES packet, passes the payload to shiftPesHeader for its PTS and
 * DTS. Every counter is 33 bits and wraps through addTicks33. Packets without the sync byte, and
 * PES headers that are too short or belong to stream types without an optional header, are left as
 * they are.
 */
#include "tests/service/ts_timestamps.h"

namespace zentavi::test {
namespace {

constexpr std::uint64_t kTimestampModulus = std::uint64_t{1} << 33;
constexpr std::uint8_t kSyncByte = 0x47;
// The top two bits of PES byte 7 say which timestamps follow.
constexpr std::uint8_t kPtsOnly = 0x80, kPtsAndDts = 0xC0;
// The PTS starts at byte 9, after the 3-byte start code, the stream id, the 2-byte length, two
// flag bytes and the header length; the DTS follows it, each 5 bytes long.
constexpr std::size_t kPesTimestampsAt = 9, kTimestampSize = 5;

// The stream types whose PES packets have no optional header, hence no
// timestamps: program stream map, padding, private stream 2, ECM, EMM,
// DSM-CC, H.222.1 type E and the program stream directory.
bool hasOptionalHeader(std::uint8_t streamId) {
  switch (streamId) {
    case 0xBC:
    case 0xBE:
    case 0xBF:
    case 0xF0:
    case 0xF1:
    case 0xF2:
    case 0xF8:
    case 0xFF:
      return false;
    default:
      return true;
  }
}

std::uint64_t readTimestamp(std::span<const std::uint8_t> b) {
  // Bits 32–30 sit in bits 3–1 of the first byte, bits 29–15 across the next two bytes above a
  // marker bit, and bits 14–0 across the last two bytes above another marker bit.
  return (std::uint64_t{b[0] & 0x0Eu} << 29) | (std::uint64_t{b[1]} << 22) |
         (std::uint64_t{b[2] & 0xFEu} << 14) | (std::uint64_t{b[3]} << 7) | (b[4] >> 1);
}

// Keeps the 4-bit prefix and the marker bits that surround the 33 bits.
void writeTimestamp(std::span<std::uint8_t> b, std::uint64_t t) {
  // The 0xF1 mask keeps the prefix and the low marker bit, and (t >> 29) & 0x0E puts bits 32–30 of
  // t into bits 3–1.
  b[0] = static_cast<std::uint8_t>((b[0] & 0xF1) | ((t >> 29) & 0x0E));
  b[1] = static_cast<std::uint8_t>(t >> 22);
  // OR-ing in 1 sets the marker bit again instead of keeping the old byte's value; the last byte
  // does the same.
  b[2] = static_cast<std::uint8_t>(((t >> 14) & 0xFE) | 1);
  b[3] = static_cast<std::uint8_t>(t >> 7);
  b[4] = static_cast<std::uint8_t>(((t << 1) & 0xFE) | 1);
}

void shiftTimestampAt(std::span<std::uint8_t> pes, std::size_t at, std::uint64_t ticks) {
  const auto field = pes.subspan(at, kTimestampSize);
  writeTimestamp(field, addTicks33(readTimestamp(field), ticks));
}

}  // namespace

std::uint64_t addTicks33(std::uint64_t timestamp, std::uint64_t ticks) {
  // Reducing ticks first keeps the sum below 2^34 for a timestamp below 2^33: for example, 2^33 -
  // 10 plus 25 gives 15.
  return (timestamp + ticks % kTimestampModulus) % kTimestampModulus;
}

void shiftPesHeader(std::span<std::uint8_t> pes, std::uint64_t ticks) {
  // Needs the fixed 9 bytes and the 00 00 01 start code; otherwise the bytes are not taken for a
  // PES header.
  if (pes.size() < kPesTimestampsAt || pes[0] != 0 || pes[1] != 0 || pes[2] != 1) return;
  if (!hasOptionalHeader(pes[3])) return;
  const std::uint8_t flags = pes[7] & kPtsAndDts;
  // The value 0x40 (a DTS without a PTS) counts as zero timestamps, so nothing is shifted.
  const std::size_t count = flags == kPtsAndDts ? 2 : flags == kPtsOnly ? 1 : 0;
  // A header cut short before its timestamps is left alone; two timestamps need 19 bytes.
  if (pes.size() < kPesTimestampsAt + count * kTimestampSize) return;
  for (std::size_t i = 0; i < count; ++i) shiftTimestampAt(pes, kPesTimestampsAt + i * kTimestampSize, ticks);
}

void shiftPcr(std::span<std::uint8_t, 6> pcr, std::uint64_t ticks) {
  // The 33-bit base fills four bytes plus the top bit of the fifth; the other seven bits of byte 4
  // and all of byte 5 are kept as they were.
  std::uint64_t base = (std::uint64_t{pcr[0]} << 25) | (std::uint64_t{pcr[1]} << 17) |
                       (std::uint64_t{pcr[2]} << 9) | (std::uint64_t{pcr[3]} << 1) | (pcr[4] >> 7);
  base = addTicks33(base, ticks);
  pcr[0] = static_cast<std::uint8_t>(base >> 25);
  pcr[1] = static_cast<std::uint8_t>(base >> 17);
  pcr[2] = static_cast<std::uint8_t>(base >> 9);
  pcr[3] = static_cast<std::uint8_t>(base >> 1);
  pcr[4] = static_cast<std::uint8_t>((pcr[4] & 0x7F) | ((base & 1) << 7));
}

void shiftTsPacket(std::span<std::uint8_t, kTsPacketSize> packet, std::uint64_t ticks) {
  if (packet[0] != kSyncByte) return;
  // Only when this bit is set does the payload begin with a PES header.
  const bool payloadStartsPes = packet[1] & 0x40;
  const bool hasAdaptation = packet[3] & 0x20, hasPayload = packet[3] & 0x10;
  std::size_t payloadAt = 4;
  if (hasAdaptation) {
    const std::size_t length = packet[4];
    // The PCR needs the flag byte plus six bytes, hence a length of at least 7, and then sits at
    // bytes 6–11.
    const bool hasPcr = length >= 7 && (packet[5] & 0x10);
    if (hasPcr) shiftPcr(packet.subspan<6, 6>(), ticks);
    // Adds the length byte and the field it counts; a length of 183 or more puts payloadAt at or
    // past 188, which the check below turns into no PES shift.
    payloadAt += 1 + length;
  }
  if (hasPayload && payloadStartsPes && payloadAt < packet.size())
    shiftPesHeader(std::span<std::uint8_t>(packet).subspan(payloadAt), ticks);
}

void shiftTransportStream(std::string& data, std::uint64_t ticks) {
  auto* bytes = reinterpret_cast<std::uint8_t*>(data.data());
  for (std::size_t at = 0; at + kTsPacketSize <= data.size(); at += kTsPacketSize)
    shiftTsPacket(std::span<std::uint8_t, kTsPacketSize>(bytes + at, kTsPacketSize), ticks);
}

}  // namespace zentavi::test
