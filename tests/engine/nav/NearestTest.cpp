// The neighbour selection against a plain sort, over the list lengths that have their own copy and those
// that take the general loop.
#include "engine/nav/internal/Nearest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

namespace {

using eng::nav::detail::keepSmallest;

TEST(Nearest, KeepsTheSmallestKeysInOrderForEveryListLength) {
    std::mt19937 gen(3);
    for (size_t keep = 1; keep <= 12; ++keep) {
        for (const size_t count : {size_t{0}, keep - 1, keep, keep + 1, size_t{20}, size_t{64}}) {
            SCOPED_TRACE(testing::Message() << "keep " << keep << ", count " << count);
            // Few distinct distances, so many keys differ only in their low (index) half.
            std::vector<uint64_t> keys(count);
            for (size_t i = 0; i < count; ++i)
                keys[i] =
                    static_cast<uint64_t>(gen() % 5) << 32 | static_cast<uint32_t>(gen() % 1000 * 64 + i);
            std::vector<uint64_t> expected = keys;
            std::sort(expected.begin(), expected.end());
            expected.resize(keep, std::numeric_limits<uint64_t>::max());
            // Two guard entries past the list catch a copy that writes too far.
            constexpr uint64_t GUARD = 0x5eed;
            std::vector<uint64_t> best(keep + 2, GUARD);
            keepSmallest(keys.data(), count, keep, best.data());
            EXPECT_EQ(std::vector<uint64_t>(best.begin(), best.begin() + static_cast<std::ptrdiff_t>(keep)),
                      expected);
            EXPECT_EQ(best[keep], GUARD);
            EXPECT_EQ(best[keep + 1], GUARD);
        }
    }
}

} // namespace
