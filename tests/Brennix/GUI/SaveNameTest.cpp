#include "Brennix/GUI/SaveName.h"

#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using brennix::gui::SaveName;

// A typed name is a file name in the shown folder and nothing else.
TEST(SaveName, NamesThatCouldLeadOutOfTheFolderOrHideAreRefusedWithTheirReason)
{
    const struct {
        std::string name;
        std::string problem;
    } cases[] = {
        {"Before the battle", ""},
        {"Zweite Runde \u00FC", ""},
        {".hidden", ""},
        {"a.b", ""},
        {std::string(SaveName::maxSize, 'a'), ""},
        {"", "GUI/SaveNameEmpty"},
        {"   ", "GUI/SaveNameEmpty"},
        {std::string(SaveName::maxSize + 1, 'a'), "GUI/SaveNameTooLong"},
        {"../outside", "GUI/SaveNamePath"},
        {"..", "GUI/SaveNamePath"},
        {"a..b", "GUI/SaveNamePath"},
        {"/etc/passwd", "GUI/SaveNamePath"},
        {"sub/name", "GUI/SaveNamePath"},
        {"sub\\name", "GUI/SaveNamePath"},
        {"C:name", "GUI/SaveNamePath"},
        {"tab\there", "GUI/SaveNameControl"},
        {"line\nbreak", "GUI/SaveNameControl"},
        {std::string("nul\0byte", 8), "GUI/SaveNameControl"},
        {"delete\x7F", "GUI/SaveNameControl"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(SaveName::check(entry.name), entry.problem) << entry.name;
    }
}

// In its folder a name is what the file system there takes: a save of that name is left as it
// is, a new name is tried with a probe that goes again, and a folder that cannot take the file
// refuses the name.
TEST(SaveName, InAFolderANameIsWhatItsFileSystemTakesAndTheProbeLeavesNothing)
{
    const ferun::test::TempDirectory folder;
    const std::filesystem::path existing = folder / "Kept.BrennixSave";
    ferun::test::writeFile(existing, "saved");
    EXPECT_EQ(SaveName::check("Kept", folder.getPath()), "");
    EXPECT_EQ(ferun::test::readFile(existing), "saved");
    EXPECT_EQ(SaveName::check("Fresh", folder.getPath()), "");
    EXPECT_FALSE(std::filesystem::exists(folder / "Fresh.BrennixSave"));
    std::filesystem::create_directories(folder / "Taken.BrennixSave");
    EXPECT_EQ(SaveName::check("Taken", folder.getPath()), "GUI/InvalidName");
    EXPECT_EQ(SaveName::check("Fresh", folder / "missing"), "GUI/InvalidName");
    EXPECT_EQ(SaveName::check("../Kept", folder.getPath()), "GUI/SaveNamePath");
    EXPECT_EQ(std::vector<std::string>({"Kept.BrennixSave", "Taken.BrennixSave"}), [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.getPath())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }());
}
