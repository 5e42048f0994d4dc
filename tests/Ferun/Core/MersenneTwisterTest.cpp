#include "Ferun/Core/MersenneTwister.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

using ferun::core::MersenneTwister;

// The engine must give the standard generator's outputs for every seed, across several refills,
// or seeded maps change; a copy or a discard keeps the place in the block.
TEST(MersenneTwister, MatchesTheStandardEngine)
{
    for (const std::uint32_t seed : {0u, 1u, 5489u, 12345u, 0x80000000u, 0xFFFFFFFFu}) {
        MersenneTwister ours(seed);
        std::mt19937 standard(seed);
        for (int index = 0; index < 3 * 624 + 5; ++index) {
            ASSERT_EQ(ours(), standard()) << "seed " << seed << ", output " << index;
        }
    }

    MersenneTwister engine;
    std::mt19937 standard;
    engine.discard(623);
    standard.discard(623);
    MersenneTwister copy = engine;
    EXPECT_TRUE(copy == engine);
    const std::uint32_t last = engine();
    const std::uint32_t firstOfNext = engine();
    EXPECT_EQ(last, standard());
    EXPECT_EQ(firstOfNext, standard());
    EXPECT_FALSE(copy == engine);
    EXPECT_EQ(copy(), last);
    EXPECT_EQ(copy(), firstOfNext);
    EXPECT_TRUE(copy == engine);

    engine.seed(7);
    standard.seed(7);
    engine.discard(1000);
    standard.discard(1000);
    EXPECT_EQ(engine(), standard());
}
