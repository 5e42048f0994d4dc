#include "Ferun/Core/MersenneTwister.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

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

// A state taken anywhere in a block, a freshly seeded one made in runs included, continues the
// standard outputs in an engine that drew elsewhere before: a loaded game draws what the saved
// one would have.
TEST(MersenneTwister, AStateTakenAnywhereContinuesTheOutputsInAnotherEngine)
{
    for (const unsigned long long drawn : {0ull, 3ull, 200ull, 623ull, 624ull, 625ull, 1000ull, 1248ull}) {
        MersenneTwister engine(4711);
        std::mt19937 standard(4711);
        engine.discard(drawn);
        standard.discard(drawn);
        const MersenneTwister::State state = engine.getState();
        EXPECT_LE(state.position, MersenneTwister::stateSize);
        EXPECT_TRUE(MersenneTwister::isValid(state));

        MersenneTwister other(99);
        other.discard(17);
        ASSERT_TRUE(other.setState(state)) << "after " << drawn;
        EXPECT_TRUE(other == engine) << "after " << drawn;
        for (int index = 0; index < 2 * 624 + 3; ++index) {
            ASSERT_EQ(other(), standard()) << "after " << drawn << ", output " << index;
        }
        engine.discard(2 * 624 + 3);
        EXPECT_EQ(other.getState().words, engine.getState().words) << "after " << drawn;
        EXPECT_EQ(other.getState().position, engine.getState().position) << "after " << drawn;
    }
}

// A state from outside is refused when it is past its block or can only ever give zeros; the
// engine then draws on as before.
TEST(MersenneTwister, AStateThatNoSeedReachesIsRefused)
{
    MersenneTwister::State valid = MersenneTwister(5).getState();
    struct Case {
        const char* name;
        MersenneTwister::State state;
        bool accepted;
    };
    std::vector<Case> cases;
    cases.push_back({"a seeded state", valid, true});
    MersenneTwister::State state = valid;
    state.position = MersenneTwister::stateSize;
    cases.push_back({"the block used up", state, true});
    state.position = MersenneTwister::stateSize + 1;
    cases.push_back({"a position past the block", state, false});
    state.position = 0xFFFFFFFFu;
    cases.push_back({"the largest position", state, false});
    state = MersenneTwister::State{};
    cases.push_back({"all zero", state, false});
    state.words[0] = 0x7FFFFFFFu;
    cases.push_back({"only the first word's unused bits", state, false});
    state.words[0] = 0x80000000u;
    cases.push_back({"only the first word's top bit", state, true});
    state = MersenneTwister::State{};
    state.words[MersenneTwister::stateSize - 1] = 1;
    cases.push_back({"only the last word's lowest bit", state, true});
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(MersenneTwister::isValid(testCase.state), testCase.accepted);
        MersenneTwister engine(8);
        engine.discard(10);
        MersenneTwister before = engine;
        EXPECT_EQ(engine.setState(testCase.state), testCase.accepted);
        if (!testCase.accepted) {
            EXPECT_TRUE(engine == before);
            EXPECT_EQ(engine(), before());
        }
    }
}
