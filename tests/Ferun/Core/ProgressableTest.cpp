#include "Ferun/Core/Progressable.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using ferun::core::Progressable;

TEST(Progressable, ProgressIsCountOverTotalUnclamped)
{
    Progressable progress;
    EXPECT_EQ(progress.getProgress(), -1.0);
    progress.advance();
    EXPECT_EQ(progress.getProgress(), -1.0); // still no total
    progress.setTotal(4);
    EXPECT_EQ(progress.getCount(), 0u);
    EXPECT_EQ(progress.getProgress(), 0.0);
    progress.advance();
    progress.advance();
    EXPECT_EQ(progress.getProgress(), 0.5);
    for (int step = 0; step < 5; ++step) {
        progress.advance();
    }
    EXPECT_EQ(progress.getProgress(), 1.75);
    progress.setTotal(0);
    EXPECT_EQ(progress.getProgress(), -1.0);
    EXPECT_EQ(progress.getCount(), 0u);
}

TEST(Progressable, AdvancesFromManyThreadsAreAllCounted)
{
    Progressable progress;
    progress.setTotal(4000);
    std::vector<std::thread> loaders;
    for (int thread = 0; thread < 4; ++thread) {
        loaders.emplace_back([&] {
            for (int step = 0; step < 1000; ++step) {
                progress.advance();
                static_cast<void>(progress.getProgress());
            }
        });
    }
    for (std::thread& loader : loaders) {
        loader.join();
    }
    EXPECT_EQ(progress.getCount(), 4000u);
    EXPECT_EQ(progress.getProgress(), 1.0);
}
