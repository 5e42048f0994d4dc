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

// A fresh seed makes its first block in runs: an engine reseeded after a few draws, a copy taken
// part-way through those runs and an engine compared before its state is whole must all behave
// as the standard engine and a fully made one do.
TEST(MersenneTwister, ReseedingPartWayThroughTheFirstBlockKeepsTheStandardOutputs)
{
    for (const int drawn : {0, 1, 7, 8, 9, 226, 227, 228, 623, 624, 625}) {
        MersenneTwister ours(99);
        ours.discard(static_cast<unsigned long long>(drawn));
        const MersenneTwister copy = ours;
        ours.seed(static_cast<std::uint32_t>(drawn) * 7919u + 3u);
        std::mt19937 standard(static_cast<std::uint32_t>(drawn) * 7919u + 3u);
        for (int index = 0; index < drawn + 3; ++index) {
            ASSERT_EQ(ours(), standard()) << "after " << drawn << " draws, output " << index;
        }
        MersenneTwister again(99);
        std::mt19937 fromCopy(99);
        fromCopy.discard(static_cast<unsigned long long>(drawn));
        MersenneTwister copied = copy;
        EXPECT_EQ(copied(), fromCopy()) << "copy after " << drawn << " draws";
        again.discard(static_cast<unsigned long long>(drawn));
        EXPECT_TRUE(again == copy) << drawn;
        EXPECT_FALSE(again == copied) << drawn;
    }
}
