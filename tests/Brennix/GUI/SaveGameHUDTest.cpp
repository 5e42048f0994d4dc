#include "Brennix/GUI/SaveGameHUD.h"

#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path seriesFile(const ferun::test::TempDirectory& folder, int number)
{
    return folder / ("Quick Save " + std::to_string(number) + ".BrennixSave");
}

// What the series holds, by number: each file's content, "-" for none.
std::string seriesContent(const ferun::test::TempDirectory& folder)
{
    std::string content;
    for (int number = 1; number <= brennix::gui::SaveGameHUD::seriesLength + 1; ++number) {
        const fs::path path = seriesFile(folder, number);
        content += (content.empty() ? "" : " ") + (fs::is_regular_file(path) ? ferun::test::readFile(path) : "-");
    }
    return content;
}

} // namespace

// Six saves in a row keep the five newest, number 1 the newest.
TEST(SaveSeries, EachSaveMovesTheOthersUpAndTheFifthIsTheOldestKept)
{
    const ferun::test::TempDirectory folder;
    const fs::path base = folder / "Quick Save ";
    for (int save = 1; save <= 6; ++save) {
        ASSERT_TRUE(brennix::gui::SaveGameHUD::cycleSaves(base));
        ferun::test::writeFile(seriesFile(folder, 1), "s" + std::to_string(save));
    }
    EXPECT_EQ(seriesContent(folder), "s6 s5 s4 s3 s2 -");
}

// A move that fails stops the moving and is reported: the caller keeps number 1 rather than
// write over the newest save.
TEST(SaveSeries, AFailedMoveStopsAndLeavesTheNewestInPlace)
{
    const ferun::test::TempDirectory folder;
    for (int number = 1; number <= 3; ++number) {
        ferun::test::writeFile(seriesFile(folder, number), "s" + std::to_string(number));
    }
    // Number 4 cannot move onto a folder with something in it at number 5: the first move fails.
    fs::create_directories(seriesFile(folder, 4) / "inside");
    fs::create_directories(seriesFile(folder, 5) / "inside");
    EXPECT_FALSE(brennix::gui::SaveGameHUD::cycleSaves(folder / "Quick Save "));
    EXPECT_EQ(ferun::test::readFile(seriesFile(folder, 1)), "s1");
    EXPECT_EQ(ferun::test::readFile(seriesFile(folder, 2)), "s2");
    EXPECT_EQ(ferun::test::readFile(seriesFile(folder, 3)), "s3");
}
