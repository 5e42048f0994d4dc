#include "Brennix/Version.h"
#include "Ferun/Core/Version.h"

#include <gtest/gtest.h>

using ferun::core::Version;

TEST(Version, RunningAndSupportedVersions)
{
    brennix::initializeVersion();
    const Version& running = Version::getRunning();
    EXPECT_EQ(running.getString(), "1.14.3");
    EXPECT_EQ(running.getName(), "Kalvermont Pack");
    EXPECT_EQ(running.getBranch(), "^/branches/1.14.3");
    EXPECT_EQ(running.getRevision(), "11697P");
    EXPECT_EQ(running.getBuild(), "Release Linux-x86_64");
    EXPECT_EQ(Version::getSupported().size(), 68u);

    const std::vector<std::tuple<std::string, bool, bool>> cases = {
        {"1.14.3", true, true},  {"1.14.2", false, true}, {"1.14.1", false, true}, {"1.3.0", false, true},
        {"1.10.1", false, true}, {"1.13.4", false, true}, {"1.2.9", false, false}, {"1.14.4", false, false},
        {"1.10.2", false, false},
        {"", false, false},      {"1.3", false, false},   {"1.03.0", false, false}};
    for (const auto& [number, current, supported] : cases) {
        EXPECT_EQ(Version(number).isCurrent(), current) << number;
        EXPECT_EQ(Version(number).isSupported(), supported) << number;
    }
}
