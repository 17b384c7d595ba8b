// Whether the machine's processors are all taken right now, as the kernel
// counts the tasks ready to run. On such a machine a healthy page can take
// seconds to answer, so silence proves less.
#pragma once

#include <optional>
#include <string_view>

namespace zentavi {

// From the text of /proc/loadavg ("0.52 0.58 0.59 3/113 574") and the number
// of processors: true when the tasks ready to run, other than the one
// asking, outnumber the processors. nullopt when the text says nothing.
std::optional<bool> saturatedBy(std::string_view loadavg, unsigned processors);

// The same, now; false when the kernel does not say.
bool cpuSaturated();

}  // namespace zentavi
