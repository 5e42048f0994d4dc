#include "Ferun/Core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <type_traits>
#include <thread>
#include <vector>

using ferun::core::Random;

namespace {

// The first draws after seeding, to compare runs and threads.
std::vector<std::uint32_t> firstDraws(int count)
{
    std::vector<std::uint32_t> draws;
    for (int index = 0; index < count; ++index) {
        draws.push_back(Random::getInt(0u, 0xFFFFFFFFu));
    }
    return draws;
}

} // namespace

// The expected values were computed with an independent implementation of the published
// generator and of our draws; they must never change, or saved seeds give other maps.
TEST(Random, SeededSequenceIsPinned)
{
    Random::Engine standard(5489);
    EXPECT_EQ(standard(), 3499211612u);
    Random::Engine tenThousand;
    for (int index = 0; index < 9999; ++index) {
        tenThousand();
    }
    EXPECT_EQ(tenThousand(), 4123659995u);

    Random::seed(12345);
    std::vector<int> small;
    for (int index = 0; index < 5; ++index) {
        small.push_back(Random::getInt(0, 9));
    }
    EXPECT_EQ(small, (std::vector<int>{0, 1, 5, 3, 4}));
    std::vector<int> signedRange;
    for (int index = 0; index < 3; ++index) {
        signedRange.push_back(Random::getInteger(-100, 100));
    }
    EXPECT_EQ(signedRange, (std::vector<int>{57, -33, -26}));
    EXPECT_EQ(Random::getInt(std::uint64_t(0), std::uint64_t(1) << 40), 436067429301u);
    EXPECT_EQ(Random::getInt(std::uint64_t(0), std::uint64_t(1) << 40), 128651380067u);
    EXPECT_EQ(Random::getReal(0.75f, 1.25f), 1.2322572469711304f);
    EXPECT_EQ(Random::getReal(0.75f, 1.25f), 0.9809631109237671f);
    EXPECT_EQ(Random::getReal(0.99, 1.0), 0.9965317709687157);
    EXPECT_EQ(Random::getReal(0.99, 1.0), 0.9974890663753391);

    // The first output of seed 9 lies in the biased low part for this range and is drawn again.
    Random::seed(9);
    EXPECT_EQ(Random::getInt(0u, 3u * (1u << 30) - 1), 1565348188u);
}

TEST(Random, IntegerDrawsStayInRangeAndReachBothEnds)
{
    Random::seed(1);
    struct Case {
        std::int64_t min;
        std::int64_t max;
    };
    for (const Case& c : std::vector<Case>{{0, 2}, {-3, 3}, {7, 7}, {-1, 0}}) {
        std::set<std::int64_t> seen;
        for (int index = 0; index < 2000; ++index) {
            const std::int64_t value = Random::getInt(c.min, c.max);
            ASSERT_GE(value, c.min);
            ASSERT_LE(value, c.max);
            seen.insert(value);
        }
        EXPECT_EQ(seen.size(), std::size_t(c.max - c.min + 1)) << c.min << ".." << c.max;
    }
    // Full ranges and ranges at the edges of their types.
    const int anyInt = Random::getInt(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    (void)anyInt;
    const std::uint64_t top = Random::getInt(std::numeric_limits<std::uint64_t>::max() - 1,
                                             std::numeric_limits<std::uint64_t>::max());
    EXPECT_GE(top, std::numeric_limits<std::uint64_t>::max() - 1);
    const std::int64_t bottom = Random::getInt(std::numeric_limits<std::int64_t>::min(),
                                               std::numeric_limits<std::int64_t>::min() + 1);
    EXPECT_LE(bottom, std::numeric_limits<std::int64_t>::min() + 1);
    // Mixed argument types draw in their common type.
    static_assert(std::is_same_v<decltype(Random::getInt(0, std::size_t(3))), std::size_t>);
}

TEST(Random, RealDrawsStayBelowTheirUpperEnd)
{
    Random::seed(2);
    // A range one step wide: half the products round up to the upper end and are moved back.
    const float low = 1.0f;
    const float high = std::nextafter(low, 2.0f);
    const double lowDouble = 1.0;
    const double highDouble = std::nextafter(lowDouble, 2.0);
    for (int index = 0; index < 1000; ++index) {
        ASSERT_EQ(Random::getReal(low, high), low);
        ASSERT_EQ(Random::getReal(lowDouble, highDouble), lowDouble);
        const double unit = Random::getReal(0.0, 1.0);
        ASSERT_GE(unit, 0.0);
        ASSERT_LT(unit, 1.0);
    }
    EXPECT_EQ(Random::getReal(3.0, 3.0), 3.0);
}

TEST(Random, ReseedingRepeatsAndThreadsKeepTheirOwnEngines)
{
    Random::seed(77);
    const std::vector<std::uint32_t> first = firstDraws(5);
    Random::seed(77);
    const std::vector<std::uint32_t> main = firstDraws(2);

    std::vector<std::uint32_t> other;
    std::thread thread([&] {
        Random::seed(77);
        other = firstDraws(5);
    });
    thread.join();
    EXPECT_EQ(other, first);

    // The other thread's draws did not advance this thread's engine.
    std::vector<std::uint32_t> rest = main;
    for (const std::uint32_t value : firstDraws(3)) {
        rest.push_back(value);
    }
    EXPECT_EQ(rest, first);
}

TEST(Random, FromVectorTakesOneAndMovesTheLastIntoItsPlace)
{
    Random::seed(3);
    std::vector<std::string> pool{"a", "b", "c", "d"};
    std::multiset<std::string> taken;
    while (!pool.empty()) {
        const std::vector<std::string> before = pool;
        const std::string value = Random::getFromVector(pool);
        taken.insert(value);
        ASSERT_EQ(pool.size(), before.size() - 1);
        const auto position = std::find(before.begin(), before.end(), value) - before.begin();
        if (std::size_t(position) < pool.size()) {
            EXPECT_EQ(pool[position], before.back());
        }
    }
    EXPECT_EQ(taken, (std::multiset<std::string>{"a", "b", "c", "d"}));
}

TEST(Random, MisuseFailsAssertions)
{
    const auto message = [](const auto& action) {
        try {
            action();
        } catch (const ferun::core::Exception& exception) {
            const std::string text = exception.what();
            return text.substr(text.find(": Assertion ") + 2);
        }
        return std::string("no exception");
    };
    std::vector<int> empty;
    EXPECT_EQ(message([&] { Random::getFromVector(empty); }), "Assertion \"!values.empty()\" failed.");
    EXPECT_EQ(message([] { Random::getInt(5, 4); }), "Assertion \"std::cmp_less_equal(min, max)\" failed.");
    EXPECT_EQ(message([] { Random::getInt(-1, 5u); }), "Assertion \"std::in_range<T>(min)\" failed.");
    EXPECT_EQ(message([] { Random::getReal(2.0, 1.0); }), "Assertion \"min <= max\" failed.");
}
