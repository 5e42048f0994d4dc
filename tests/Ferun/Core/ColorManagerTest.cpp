#include "Ferun/Core/ColorManager.h"

#include "Ferun/Core/Exception.h"

#include "Support/TempDirectory.h"

#include "Support/ExceptionChain.h"

#include <gtest/gtest.h>

#include <functional>

using ferun::core::Color;
using ferun::core::ColorManager;
using ferun::test::writeFile;

using ferun::test::messageOf;

namespace {

} // namespace

TEST(ColorManager, ReadsFilesWithNamesOfEarlierColours)
{
    ferun::test::TempDirectory directory;
    std::filesystem::create_directories(directory / "Colors" / "Sub");
    writeFile(directory / "Colors" / "GUI.xml", R"(<colors>
	<color name="Red" value="1 0 0"/>
	<color name="Text" value="GUI/Red"/>
	<color name="" value="0 0 1"/>
	<palette name="Blue" value="0 0 1"/>
	<color name="Red" value="0 1 0"/>
</colors>)");
    writeFile(directory / "Colors" / "Upper.XML", R"(<colors><color name="Green" value="0 1 0"/></colors>)");
    writeFile(directory / "Colors" / "Sub" / "Inner.xml", R"(<colors><color name="Green" value="0 1 0"/></colors>)");
    ColorManager colors(nullptr, "colors");
    colors.setFromDirectory(directory / "Colors");
    EXPECT_EQ(colors.get("GUI/Red"), Color(1, 0, 0));
    EXPECT_EQ(colors.get("GUI/Text"), Color(1, 0, 0));
    EXPECT_EQ(colors.getAll().size(), 2u);

    // A later file may name colours of an earlier one; reading again changes nothing.
    writeFile(directory / "Player.xml", R"(<colors><color name="One" value="GUI/Text"/></colors>)");
    colors.setFromFile(directory / "Player.xml", false);
    colors.setFromFile(directory / "Colors" / "GUI.xml", true);
    colors.setFromFile(directory / "Missing.xml", true);
    EXPECT_EQ(colors.get("One"), Color(1, 0, 0));
    EXPECT_EQ(colors.getAll().size(), 3u);
    EXPECT_TRUE(colors.get("GUI/Text") == Color(1, 0, 0));
}

TEST(ColorManager, BadFilesThrowAndKeepEarlierColours)
{
    ferun::test::TempDirectory directory;
    struct Case {
        const char* content;
        const char* message;
    };
    const Case cases[] = {
        {R"(<colors><color name="A" value="1 1 1"/><color name="B" value="Later"/><color name="Later" value="0 0 0"/></colors>)",
         ": \"Later\" does not exist."},
        {R"(<colors><color name="A" value="1 1 1"/><color name="B"/></colors>)", ": No such node (<xmlattr>.value)"},
        {R"(<colours><color name="A" value="1 1 1"/></colours>)", ": No such node (colors)"},
        {R"(<colors><color name="A" value="1 1 1"/><color)", ": <unspecified file>(1): expected >"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        writeFile(directory / "Bad.xml", c.content);
        ColorManager colors(nullptr, "colors");
        const std::string message = messageOf([&] { colors.setFromFile(directory / "Bad.xml", false); });
        EXPECT_NE(message.find("ColorManager.cpp:"), std::string::npos) << message;
        // The file is named, so the user can tell which mod broke.
        EXPECT_NE(message.find((directory / "Bad.xml").string() + ": "), std::string::npos) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_EQ(colors.find("B"), nullptr);
        EXPECT_EQ(colors.find("Later"), nullptr);
    }
    ColorManager colors(nullptr, "colors");
    EXPECT_THROW(colors.setFromDirectory(directory / "Missing"), std::filesystem::filesystem_error);
}
