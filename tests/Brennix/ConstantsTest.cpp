#include "Brennix/Constants.h"

#include <gtest/gtest.h>

#include <csignal>
#include <set>

TEST(Constants, NamesAreUniqueAndTablesComplete)
{
    EXPECT_EQ(std::set<std::string>(brennix::trait::names.begin(), brennix::trait::names.end()).size(), 65u);
    EXPECT_EQ(std::set<std::string>(brennix::action::names.begin(), brennix::action::names.end()).size(), 33u);
    EXPECT_EQ(std::set<std::string>(brennix::notification::names.begin(), brennix::notification::names.end()).size(),
              27u);
    for (const std::string& boon : brennix::trait::boons) {
        EXPECT_NE(std::find(brennix::trait::names.begin(), brennix::trait::names.end(), boon),
                  brennix::trait::names.end())
            << boon;
    }
    EXPECT_EQ(brennix::trait::boons[1], brennix::trait::eclipseHalvorenitesBloated);
    EXPECT_EQ(brennix::network::urlUnreservedCharacters.size(), 85u);
    EXPECT_EQ(brennix::crash::signalNames.at(SIGABRT), "SIGABRT");
    EXPECT_EQ(brennix::crash::signalNames.at(SIGSEGV), "SIGSEGV");
    EXPECT_EQ(brennix::crash::exceptionNames.size(), 20u);
}

TEST(Constants, SceneGeometry)
{
    const std::vector<std::array<float, 3>> sun = {
        {0.0f, -7071.068f, 7071.068f}, {-7071.068f, 0.0f, 7071.068f}, {0.0f, 2425.356f, 9701.426f}, {7071.068f, 0.0f, 7071.068f}};
    for (std::size_t index = 0; index < sun.size(); ++index) {
        EXPECT_NEAR(brennix::scene::sunKeyPositions[index].x, sun[index][0], 0.01f);
        EXPECT_NEAR(brennix::scene::sunKeyPositions[index].y, sun[index][1], 0.01f);
        EXPECT_NEAR(brennix::scene::sunKeyPositions[index].z, sun[index][2], 0.01f);
        EXPECT_EQ(brennix::scene::sunKeyPositions[index].w, 1.0f);
    }
    EXPECT_NEAR(brennix::scene::portraitLightPosition.y, -223.607f, 0.001f);
    EXPECT_NEAR(brennix::scene::portraitLightPosition.z, 111.803f, 0.001f);
    EXPECT_NEAR(brennix::scene::defaultFacing.x, 0.7071068f, 1e-6f);
    EXPECT_NEAR(brennix::scene::defaultFacing.y, -0.7071068f, 1e-6f);
    EXPECT_EQ(brennix::scene::groundSampleSpacingY, 6.9375f);
}
