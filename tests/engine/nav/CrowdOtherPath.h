// The trace of the crowd built on the path the engine's build does not take (CrowdTrace.h).
#pragma once

#include <cstdint>
#include <vector>

namespace crowdpath {

[[nodiscard]] std::vector<uint64_t> otherPathTrace(int pSteps);
// Whether that build took the SSE2 path.
[[nodiscard]] bool otherPathIsSse2();

} // namespace crowdpath
