// Moves fMP4 media segments along the timeline, so that a loop of segments
// served end to end keeps counting up instead of starting again at every wrap.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

namespace zentavi::test {

using TrackTimescales = std::map<std::uint32_t, std::uint32_t>;  // track_ID → ticks per second

// From an init segment's tkhd and mdhd boxes; empty when it has no tracks.
TrackTimescales readTrackTimescales(const std::string& init);

// Moves a whole tfdt box's baseMediaDecodeTime on by `ticks`. False, leaving
// the box alone, when the box is malformed or a version-0 time would no
// longer fit in 32 bits.
bool shiftTfdt(std::span<std::uint8_t> tfdt, std::uint64_t ticks);

// Moves a whole sidx box's earliest presentation time on by `seconds`, in
// the box's own timescale. False as for shiftTfdt.
bool shiftSidx(std::span<std::uint8_t> sidx, std::uint64_t seconds);

// `segment` moved on by `seconds`: every traf's tfdt in its track's
// timescale, and every sidx. Nothing when a track is unknown or a time
// does not fit its box.
std::optional<std::string> shiftedSegment(std::string segment, const TrackTimescales& timescales,
                                          std::uint64_t seconds);

}  // namespace zentavi::test
