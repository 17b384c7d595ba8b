// Moves MPEG-TS data along the timeline, so that a loop of segments served
// end to end keeps counting up instead of starting again at every wrap.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zentavi::test {

inline constexpr std::size_t kTsPacketSize = 188;

// PTS, DTS and the PCR base are 33-bit counters of a 90 kHz clock.
std::uint64_t addTicks33(std::uint64_t timestamp, std::uint64_t ticks);

// `pes` starts with a PES packet's start code; its PTS and DTS, if any, move
// on by `ticks`.
void shiftPesHeader(std::span<std::uint8_t> pes, std::uint64_t ticks);

// `pcr` is the 6-byte program clock reference field: its base moves on by
// `ticks`, its 27 MHz extension stays.
void shiftPcr(std::span<std::uint8_t, 6> pcr, std::uint64_t ticks);

void shiftTsPacket(std::span<std::uint8_t, kTsPacketSize> packet, std::uint64_t ticks);

// Every whole packet of `data`; a trailing partial packet is left alone.
void shiftTransportStream(std::string& data, std::uint64_t ticks);

}  // namespace zentavi::test
