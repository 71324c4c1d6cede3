// The crowd's SSE2 and plain paths step a 450-agent battle to the same bits.
#include "engine/nav/Crowd.h"
#include "tests/engine/nav/CrowdOtherPath.h"
#include "tests/engine/nav/CrowdTrace.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>

namespace {

TEST(CrowdPath, PlainAndSse2GiveTheSameTrace) {
    ASSERT_NE(crowdpath::otherPathIsSse2(), VT_CROWD_SSE2 != 0) << "the two builds take different paths";
    constexpr int STEPS = 600; // 12 s: out, back and out again through the other army
    const std::vector<uint64_t> ours = crowdTrace(STEPS);
    const std::vector<uint64_t> other = crowdpath::otherPathTrace(STEPS);
    ASSERT_EQ(ours.size(), other.size());
    size_t firstDiff = 0;
    while (firstDiff < ours.size() && ours[firstDiff] == other[firstDiff])
        ++firstDiff;
    std::printf("trace hash after %d steps: %s %016" PRIx64 ", %s %016" PRIx64 "\n", STEPS,
                VT_CROWD_SSE2 ? "sse2" : "plain", ours.back(), VT_CROWD_SSE2 ? "plain" : "sse2",
                other.back());
    EXPECT_EQ(firstDiff, ours.size()) << "the paths part at step " << firstDiff;
}

} // namespace
