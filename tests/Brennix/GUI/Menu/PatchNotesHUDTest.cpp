#include "Brennix/GUI/Menu/PatchNotesHUD.h"

#include <gtest/gtest.h>

#include <string>

using brennix::gui::menu::PatchNotesHUD;

TEST(PatchNotesNames, VersionMiddleAndTitleComeFromTheFileName)
{
    const struct {
        const char* stem;
        const char* version;
        const char* middle;
        const char* title;
    } cases[] = {
        {"1.2.0 - Title", "1.2.0", "", "Title"},
        {"1.3.0 - Beta - Fixes", "1.3.0", " Beta ", "Fixes"},
        {"1.3.0 - Beta - Fixes - Ignored", "1.3.0", " Beta ", "Fixes"},
        {"1.4.0", "1.4.0", "", ""},
        {" - 1.5.0 - Leading", "1.5.0", "", "Leading"},
    };
    for (const auto& entry : cases) {
        const PatchNotesHUD::NameParts parts = PatchNotesHUD::getNameParts(entry.stem);
        EXPECT_EQ(parts.version, entry.version) << entry.stem;
        EXPECT_EQ(parts.middle, entry.middle) << entry.stem;
        EXPECT_EQ(parts.title, entry.title) << entry.stem;
    }
}
