#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Language.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/Input/ControlManager.h"

#include "Support/GUIHarness.h"
#include "Support/LogWarnings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ferun::core::UTF32String;
using ferun::gui::Label;
using ferun::test::GUIHarness;

namespace {

// The lines of a caption, each item as its text (icons as "[texture]"), items joined by "|".
std::vector<std::string> linesOf(Label& label, const std::string& caption)
{
    label.setCaption(UTF32String(caption));
    label.buildLines();
    std::vector<std::string> result;
    for (const Label::Line& line : label.getLines()) {
        std::string text;
        for (const Label::LineItem& item : line) {
            if (!text.empty()) {
                text += "|";
            }
            text += item.text.empty() ? "[" + item.texture + "]" : item.text.toUTF8();
        }
        result.push_back(text);
    }
    return result;
}

using Lines = std::vector<std::string>;

} // namespace

TEST(Label, MarkupBecomesLinesOfItems)
{
    GUIHarness harness;
    ferun::core::Core& core = harness.video.getCore();
    core.getLanguage().set("GUI/Greeting", "<style size='30'/>Hello");
    core.getLanguage().set("GUI/Self", "x<string name='GUI/Self'/>");
    core.getConfiguration().set("Network/Name", "Host");
    core.getConfiguration().set("Controls/Chat", "Control+Enter");
    core.getLanguage().set("Controls/Control", "Ctrl");
    core.getLanguage().set("Controls/Enter", "Enter");
    harness.video.getInput().getControlManager().addControl("Controls/Chat", false);
    Label label(*harness.gui);
    const std::string nbsp = "\u00A0";
    struct Case {
        std::string caption;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {"a\\<b", {"a|<|b"}},
        {"a\\b", {"a\\b"}},
        {"one<br/><br/>three", {"one", nbsp, "three"}},
        {"<br/>", {nbsp, ""}},
        {"a<nbsp/>b", {"a" + nbsp + "b"}},
        {"<Br/>x", {"x"}},
        {"<unknown>shown</unknown>", {"shown"}},
        {"<string name='GUI/Greeting'/>!", {"Hello|!"}},
        {"<configuration name='Network/Name'/>", {"Host"}},
        {"<control name='Controls/Chat'/>", {"Ctrl + Enter"}},
        {"<icon texture='Icons/Gold' height='20'/>5", {"[Icons/Gold]|5"}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.caption);
        EXPECT_EQ(linesOf(label, testCase.caption), testCase.lines);
    }

    // A style inside an inserted string ends with it.
    linesOf(label, "<style size='12'/><string name='GUI/Greeting'/>after");
    ASSERT_EQ(label.getLines().size(), 1u);
    ASSERT_EQ(label.getLines()[0].size(), 2u);
    EXPECT_EQ(label.getLines()[0][0].style.size, 30u);
    EXPECT_EQ(label.getLines()[0][1].style.size, 12u);

    // Hints hold across line breaks until the next hint tag.
    linesOf(label, "<hint>Tip</hint>a<br/>b<hint/>c");
    ASSERT_EQ(label.getLines().size(), 2u);
    ASSERT_NE(label.getLines()[0][0].hintLabel, nullptr);
    EXPECT_EQ(label.getLines()[0][0].hintLabel->getCaption().toUTF8(), "Tip");
    EXPECT_NE(label.getLines()[1][0].hintLabel, nullptr);
    EXPECT_EQ(label.getLines()[1][1].hintLabel, nullptr);

    // With parsing off the tags are text.
    label.setParse(false);
    EXPECT_EQ(linesOf(label, "a<br/>b"), (Lines{"a<br/>b"}));
}

TEST(Label, BadMarkupIsShownAsTextAndSelfInsertionStops)
{
    GUIHarness harness;
    harness.video.getCore().getLanguage().set("GUI/Self", "x<string name='GUI/Self'/>");
    Label label(*harness.gui);
    label.setName("PlayerName");
    for (const std::string caption : {"Bob <3", "<style size='1>", "<style size=1/>", "<style size/>"}) {
        SCOPED_TRACE(caption);
        EXPECT_EQ(linesOf(label, caption), (Lines{caption}));
        EXPECT_TRUE(label.isParse());
    }
    const Lines nested = linesOf(label, "<string name='GUI/Self'/>");
    ASSERT_EQ(nested.size(), 1u);
    EXPECT_EQ(nested[0], "x|x|x|x|x|x|x|x|x|x|x|x|x|x|x");
    const std::vector<std::string> warnings = ferun::test::getWarnings(harness.video.getLog());
    EXPECT_NE(std::find_if(warnings.begin(), warnings.end(),
                           [](const std::string& line) { return line.find("deeper than 16 levels") != std::string::npos; }),
              warnings.end());
}
