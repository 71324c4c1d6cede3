/*
 * Runs the trace on the Crowd selected by its own build flags, and reports that path.
 */
#include "tests/engine/nav/CrowdOtherPath.h"

#include "engine/nav/Crowd.h"
#include "tests/engine/nav/CrowdTrace.h"

namespace crowdpath {

std::vector<uint64_t> otherPathTrace(int pSteps) {
    return crowdTrace(pSteps);
}

bool otherPathIsSse2() {
    return VT_CROWD_SSE2 != 0;
}

} // namespace crowdpath
