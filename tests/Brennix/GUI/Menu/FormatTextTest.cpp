#include "Brennix/GUI/Menu/FormatText.h"

#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

using brennix::gui::menu::escapeMarkup;
using brennix::gui::menu::formatText;

TEST(MenuTexts, AFormatThatDoesNotTakeOneArgumentShowsAsItIsWithOneWarning)
{
    EXPECT_EQ(formatText("Developed by %1%", "Ferunsoft"), "Developed by Ferunsoft");
    EXPECT_EQ(formatText("%1% ships", "<b>"), "<b> ships");
    ferun::test::LogCapture log;
    for (const char* broken : {"Developed by %1% and %2%", "Developed by %1", "No placeholder"}) {
        EXPECT_EQ(formatText(broken, "Ferunsoft"), broken);
        EXPECT_EQ(formatText(broken, "Ferunsoft"), broken);
    }
    std::size_t warnings = 0;
    for (const std::string& line : log.getLines()) {
        warnings += line.find("does not take one argument") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(warnings, 3u);
}

TEST(MenuTexts, NamesNeverOpenATag)
{
    const struct {
        const char* name;
        const char* escaped;
    } cases[] = {{"Tess", "Tess"}, {"<b>Tess</b>", "\\<b>Tess\\</b>"}, {"a<<b", "a\\<\\<b"}, {"", ""}};
    for (const auto& entry : cases) {
        EXPECT_EQ(escapeMarkup(entry.name), entry.escaped) << entry.name;
    }
}
