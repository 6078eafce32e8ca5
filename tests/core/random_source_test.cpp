// The game's own random generator: repeatable, the same on every platform, wide enough.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "core/random_source.h"

namespace {

std::vector<std::int32_t> firstDraws(core::RandomSource& source, std::size_t count) {
    std::vector<std::int32_t> draws(count);
    for (auto& d : draws) d = source.draw();
    return draws;
}

// Reference values from an independent implementation of the same mixing function: a change
// of compiler, platform or optimisation must not change them.
TEST(SeededRandomSource, GivesTheReferenceSequence) {
    struct Case {
        std::uint32_t seed;
        std::vector<std::int32_t> draws;
    };
    const Case cases[] = {
        {1, {1216681718, 1601554128, 2085212535, 954254152, 954051180}},
        {0, {1896895516, 926699317, 56766092}},
        {4000000000u, {815246912, 1583044169, 1474533585}},
    };
    for (const Case& c : cases) {
        core::SeededRandomSource source(c.seed);
        EXPECT_EQ(firstDraws(source, c.draws.size()), c.draws) << "seed " << c.seed;
    }
    core::SeededRandomSource unseeded;
    EXPECT_EQ(firstDraws(unseeded, 5), cases[0].draws) << "the source before any seeding";
}

TEST(SeededRandomSource, ReseedingRestartsTheSequence) {
    core::SeededRandomSource source(7);
    const auto first = firstDraws(source, 20);
    source.seed(8);
    EXPECT_NE(firstDraws(source, 20), first);
    source.seed(7);
    EXPECT_EQ(firstDraws(source, 20), first);
}

TEST(SeededRandomSource, DrawsAreNonNegativeAndCoverEveryRemainderUsed) {
    core::SeededRandomSource source(3);
    std::array<std::set<std::int32_t>, 23> remainders;  // index m holds the remainders by m seen
    std::int32_t largest = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::int32_t d = source.draw();
        ASSERT_GE(d, 0);
        largest = std::max(largest, d);
        for (std::int32_t m : {1, 2, 3, 4, 22}) remainders[static_cast<std::size_t>(m)].insert(d % m);
    }
    for (std::int32_t m : {1, 2, 3, 4, 22}) {
        EXPECT_EQ(remainders[static_cast<std::size_t>(m)].size(), static_cast<std::size_t>(m)) << "mod " << m;
    }
    EXPECT_GT(largest, 1 << 30) << "draws use the upper half of the 31-bit range";
}

}  // namespace
