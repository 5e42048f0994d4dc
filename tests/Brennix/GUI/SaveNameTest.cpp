#include "Brennix/GUI/SaveName.h"

#include <gtest/gtest.h>

#include <string>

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
