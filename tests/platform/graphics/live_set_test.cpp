// The set of live objects against a plain set, through random inserts and erases of addresses
// close together (as objects allocated one after another are): every member stays found after
// the erases that move others back, and nothing else is found.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "platform/drawing/graphics/live_set.h"

namespace platform {
namespace {

TEST(LiveSet, FindsExactlyItsMembersThroughGrowthAndErasesInAnyOrder) {
    std::vector<char> pool(3000);  // addresses one byte apart, hashed into few slots
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        LiveSet live;
        std::set<const void*> expected;
        for (int step = 0; step < 4000; ++step) {
            const void* object = &pool[random() % (step < 2000 ? pool.size() : 200)];
            if (random() % 3 == 0) {
                live.erase(object);
                expected.erase(object);
            } else {
                live.insert(object);
                expected.insert(object);
            }
            ASSERT_EQ(live.size(), expected.size()) << "seed " << seed << " step " << step;
            if (step % 97 != 0) continue;
            for (const char& c : pool)
                ASSERT_EQ(live.contains(&c), expected.contains(&c)) << "seed " << seed << " step " << step;
        }
        EXPECT_FALSE(live.contains(nullptr));
    }
}

}  // namespace
}  // namespace platform
