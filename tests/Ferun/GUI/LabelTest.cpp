#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Core/Updatable.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/HintContainer.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/LabelStyleManager.h"
#include "Ferun/Input/ControlManager.h"
#include "Ferun/Video/FontManager.h"
#include "Ferun/Video/Video.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"

#include "Support/GUIHarness.h"
#include "Support/GUIPicture.h"
#include "Support/LogWarnings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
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
        // Capitals by the full rules, inserted texts too; the style's end ends them.
        {"<style upperCase='1'/>Straße, é <string name='GUI/Greeting'/><style upperCase='0'/> x",
         {"STRASSE, É |HELLO| x"}},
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

namespace {

// A GUI whose labels measure with the game's fonts and its default label styles, and one
// 64 by 16 icon texture.
struct FontedGUI {
    FontedGUI()
    {
        ferun::video::Video& video = harness.video.getVideo();
        harness.video.getCore().getColorManager().setFromDirectory(GUI_DATA_DIRECTORY "/Core/Colors");
        video.getFontManager().addDirectory(GUI_DATA_DIRECTORY "/Video/Fonts");
        video.getFontManager().loadUnloaded(1);
        video.getBlueprintManager().addDirectory(GUI_DATA_DIRECTORY "/Video/Blueprints");
        video.getBlueprintManager().loadAll(1);
        video.getFontManager().setBlueprint(&video.getBlueprintManager().get("FontManager", false));
        ferun::gui::LabelStyleManager& styles = harness.gui->getLabelStyleManager();
        styles.addDirectory(GUI_DATA_DIRECTORY "/GUI/LabelStyles/Default");
        styles.loadAll(1);
        video.getTextureManager().add(std::make_unique<ferun::video::Texture>(
            video, "Icons/Test", ferun::core::Vector(64, 16), ferun::video::TextureFormat::R8G8B8A8Unorm,
            std::vector<std::uint8_t>(64 * 16 * 4, 255)));
        // The default face is monospaced: every character advances alike.
        Label probe(*harness.gui);
        probe.setCaption(UTF32String("x"));
        probe.rearrange();
        advance = probe.getSize().x;
        lineHeight = probe.getSize().y;
    }

    GUIHarness harness;
    float advance = 0;
    float lineHeight = 0;
};

// The label laid out at a fixed size (a height of 0 wraps its content), its lines as in linesOf.
Lines layOut(Label& label, const std::string& caption, float width, float height)
{
    label.setCaption(UTF32String(caption));
    label.setPreferredSize(ferun::core::Vector(width, height > 0 ? height : Label::wrapContent, 0, 1));
    label.rearrange();
    Lines result;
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

} // namespace

TEST(Label, MeasuresWrapsAndSizesItselfWithTheFont)
{
    FontedGUI fonted;
    const float a = fonted.advance;
    ASSERT_GT(a, 0);
    ASSERT_GE(fonted.lineHeight, 14);
    Label label(*fonted.harness.gui);
    // Wrapping alone: an icon wider than the label is not cut here.
    label.setWordCut(false);
    const std::string nbsp = "\u00A0";
    struct Case {
        std::string caption;
        float width;
        Lines lines;
    };
    const std::vector<Case> cases = {
        // A word ending exactly at the width stays; one pixel less moves it on, and the blanks
        // at the end of a broken line go. The words of one style on a line are one item.
        {"aaa bbb ccc", 8 * a, {"aaa bbb", "ccc"}},
        {"aaa bbb ccc", 8 * a - 1, {"aaa", "bbb ccc"}},
        // Longer than the label: cut between characters.
        {"abcdefgh", 3 * a, {"abc", "def", "gh"}},
        {"x abcdefgh", 3 * a, {"x", "abc", "def", "gh"}},
        // The no-break space holds its neighbours together.
        {"x aa<nbsp/>bb", 6 * a, {"x", "aa" + nbsp + "bb"}},
        {"x aa bb", 6 * a, {"x aa", "bb"}},
        // Blanks at the end of the last line stay.
        {"ab  ", 20 * a, {"ab  "}},
        // A word runs over styles; an icon may move on alone.
        {"ab<style size='14'/>cd ef", 5 * a, {"ab|cd", "ef"}},
        {"ab <icon texture='Icons/Test'/>", 2 * a + 10, {"ab", "[Icons/Test]"}},
        {"one<br/><br/>three", 20 * a, {"one", nbsp, "three"}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.caption + " in " + std::to_string(testCase.width));
        EXPECT_EQ(layOut(label, testCase.caption, testCase.width, 0), testCase.lines);
        // Wrapping its content, the label is as high as its lines.
        EXPECT_EQ(label.getSize().y, label.getTextHeight());
        EXPECT_EQ(label.getSize().x, testCase.width);
    }

    // Wrapping its content with a maximum width: wrapped there, then as wide as its widest line.
    Label wrapping(*fonted.harness.gui);
    wrapping.setMaxSize(ferun::core::Vector(5 * a, 0, 0, 1));
    wrapping.setCaption(UTF32String("aaa bbb"));
    wrapping.rearrange();
    EXPECT_EQ(wrapping.getLines().size(), 2u);
    EXPECT_EQ(wrapping.getSize().x, 3 * a);
    EXPECT_EQ(wrapping.getSize().y, 2 * fonted.lineHeight);
    // A longer text breaks onto more lines, whatever height the last one took or the minimum
    // asks for: only the maximum height bounds the breaking.
    wrapping.setMinSize(ferun::core::Vector(0, fonted.lineHeight, 0, 1));
    wrapping.setCaption(UTF32String("aaa bbb ccc ddd"));
    wrapping.rearrange();
    EXPECT_EQ(wrapping.getLines().size(), 4u);
    EXPECT_EQ(wrapping.getSize().y, 4 * fonted.lineHeight);
    wrapping.setMaxSize(ferun::core::Vector(5 * a, 3 * fonted.lineHeight, 0, 1));
    wrapping.setCaption(UTF32String("aaa bbb ccc ddd eee"));
    wrapping.rearrange();
    EXPECT_EQ(wrapping.getLines().size(), 3u);

    // Icons are scaled down to their style's limits, never up.
    Label icons(*fonted.harness.gui);
    layOut(icons, "<icon texture='Icons/Test' height='8'/><icon texture='Icons/Test' height='20'/>", 0, 0);
    icons.setPreferredSize(ferun::core::Vector(Label::wrapContent, Label::wrapContent, 0, 1));
    icons.rearrange();
    ASSERT_EQ(icons.getLines().size(), 1u);
    ASSERT_EQ(icons.getLines()[0].size(), 2u);
    EXPECT_EQ(icons.getLines()[0][0].size.x, 32);
    EXPECT_EQ(icons.getLines()[0][0].size.y, 8);
    EXPECT_EQ(icons.getLines()[0][1].size.x, 64);
    EXPECT_EQ(icons.getSize().x, 96);
}

TEST(Label, LaidOutAgainItFollowsWhatChangedAndKeepsWhatDidNot)
{
    FontedGUI fonted;
    const float a = fonted.advance;
    ferun::core::Configuration& configuration = fonted.harness.video.getCore().getConfiguration();
    Label label(*fonted.harness.gui);
    // The same text in the same room, laid out again and again, as its container does whenever
    // a neighbour changes.
    for (int layout = 0; layout < 3; ++layout) {
        EXPECT_EQ(layOut(label, "aaa bbb ccc", 8 * a, 0), (Lines{"aaa bbb", "ccc"}));
        EXPECT_EQ(label.getSize(), ferun::core::Vector(8 * a, 2 * fonted.lineHeight, 0, 1));
    }
    // Each change comes through: the room, the wrapping, the style, the text.
    EXPECT_EQ(layOut(label, "aaa bbb ccc", 8 * a - 1, 0), (Lines{"aaa", "bbb ccc"}));
    EXPECT_EQ(layOut(label, "aaa bbb ccc", 8 * a - 1, 0), (Lines{"aaa", "bbb ccc"}));
    label.setWordWrap(false);
    EXPECT_EQ(layOut(label, "aaa bbb ccc", 8 * a - 1, 0).size(), 1u);
    label.setWordWrap(true);
    label.setStyle("<style size='30'/>");
    layOut(label, "aaa bbb ccc", 8 * a - 1, 0);
    EXPECT_GT(label.getSize().y, 3 * fonted.lineHeight);
    label.setStyle("<style/>");
    EXPECT_EQ(layOut(label, "aaa", 8 * a, 0), (Lines{"aaa"}));
    // Text inserted from outside follows its source at the next layout, the caption unchanged.
    configuration.set("Network/Name", "Host");
    EXPECT_EQ(layOut(label, "<configuration name='Network/Name'/>", 20 * a, 0), (Lines{"Host"}));
    EXPECT_EQ(layOut(label, "<configuration name='Network/Name'/>", 20 * a, 0), (Lines{"Host"}));
    configuration.set("Network/Name", "Guest");
    EXPECT_EQ(layOut(label, "<configuration name='Network/Name'/>", 20 * a, 0), (Lines{"Guest"}));
}

TEST(Label, TextThatDoesNotFitEndsInDots)
{
    FontedGUI fonted;
    const float a = fonted.advance;
    const float line = fonted.lineHeight;
    Label label(*fonted.harness.gui);
    struct Case {
        std::string caption;
        float width;
        float height;
        bool wrap;
        Lines lines;
    };
    const std::vector<Case> cases = {
        // The dots go where they still fit; the character they would pass is cut.
        {"abcdefgh", 5 * a, line, false, {"a..."}},
        {"abcdefgh", 8 * a, line, false, {"abcdefgh"}},
        // Too low: breaking stops once the height is used, and the last line is cut.
        {"aaa bbb ccc", 6 * a, line, true, {"aa..."}},
        // Only too tall: the last line with dots still fits, so it stays as it is.
        {"aaa<br/>b", 6 * a, line, true, {"aaa", "b"}},
        // An icon that passes the width: the text before it takes the dots; first in the
        // line it is replaced by them.
        {"ab<icon texture='Icons/Test'/>", 5 * a + 1, line, false, {"ab..."}},
        {"<icon texture='Icons/Test'/>ab", 10, line, false, {"..."}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.caption + " in " + std::to_string(testCase.width));
        label.setWordWrap(testCase.wrap);
        EXPECT_EQ(layOut(label, testCase.caption, testCase.width, testCase.height), testCase.lines);
    }
    label.setWordCut(false);
    label.setWordWrap(false);
    EXPECT_EQ(layOut(label, "abcdefgh", 5 * a, line), (Lines{"abcdefgh"}));
}

TEST(Label, DrawsItsLinesAlignedInItsColour)
{
    ferun::test::GUIPicture picture(GUI_DATA_DIRECTORY);
    Label label(*picture.gui);
    label.setCaption(UTF32String("Hello<br/>world"));
    label.setPreferredPosition(ferun::core::Vector(10, 10, 0, 1));
    label.setColor(ferun::core::Color(1, 0, 0, 1));
    picture.gui->addChild(label);
    picture.draw();
    const auto width = static_cast<std::uint32_t>(label.getSize().x);
    const auto height = static_cast<std::uint32_t>(label.getSize().y);
    ASSERT_GT(width, 20u);
    ASSERT_GT(height, 20u);
    // Both lines are drawn, inside the label and nowhere else, in red (the label's colour
    // times the style's).
    const std::uint32_t lit = picture.countLit(10, 10, 10 + width, 10 + height);
    EXPECT_GT(picture.countLit(10, 10, 10 + width, 10 + height / 2), 20u);
    EXPECT_GT(picture.countLit(10, 10 + height / 2, 10 + width, 10 + height), 20u);
    EXPECT_EQ(picture.countLit(0, 0, picture.width, 240), lit);
    for (std::uint32_t y = 10; y < 10 + height; ++y) {
        for (std::uint32_t x = 10; x < 10 + width; ++x) {
            const ferun::test::GUIPicture::Pixel pixel = picture.at(x, y);
            EXPECT_EQ(pixel[1], 0);
            EXPECT_EQ(pixel[2], 0);
        }
    }

    // Bottom right in a larger box: the text moves to that corner, each line flush right.
    label.setPreferredSize(ferun::core::Vector(200, 100, 0, 1));
    label.alignment = ferun::core::Alignment::BottomRight;
    picture.draw();
    EXPECT_EQ(picture.countLit(10, 10, 210, 110 - height), 0u);
    EXPECT_EQ(picture.countLit(10, 10, 210 - width, 110), 0u);
    EXPECT_EQ(picture.countLit(210 - width, 110 - height, 210, 110), lit);
    picture.gui->removeChild(label);
    EXPECT_EQ(picture.video.getValidationReports(), std::vector<std::string>());
}

TEST(Label, ALetterTheFontLacksComesFromTheFallbackFont)
{
    ferun::test::GUIPicture picture(GUI_DATA_DIRECTORY);
    Label label(*picture.gui);
    // The default style's monospaced face has no Hebrew; the fallback face has.
    label.setCaption(UTF32String("ab\u05D0c"));
    label.setPreferredPosition(ferun::core::Vector(10, 10, 0, 1));
    picture.gui->addChild(label);
    picture.draw();
    ASSERT_EQ(label.getLines().size(), 1u);
    const Label::Line& line = label.getLines()[0];
    ASSERT_EQ(line.size(), 3u);
    EXPECT_EQ(line[0].text.toUTF8(), "ab");
    EXPECT_FALSE(line[0].style.font.has_value());
    EXPECT_EQ(line[1].text.toUTF8(), "\u05D0");
    EXPECT_EQ(line[1].style.font, "DejaVuSans");
    EXPECT_EQ(line[2].text.toUTF8(), "c");
    EXPECT_FALSE(line[2].style.font.has_value());
    // The letter is drawn where its item stands, between the others.
    const float start = 10 + line[0].getAdvance(nullptr);
    const float end = start + line[1].getAdvance(&line[0]);
    const auto height = static_cast<std::uint32_t>(label.getSize().y);
    EXPECT_GT(picture.countLit(static_cast<std::uint32_t>(start), 10, static_cast<std::uint32_t>(end), 10 + height), 10u);
    picture.gui->removeChild(label);
    EXPECT_EQ(picture.video.getValidationReports(), std::vector<std::string>());
}

// The load screen lays its labels out from the first frame; styles and fonts come later from
// the loading thread. A label measured before them takes its size once they are there.
TEST(Label, TextLaidOutBeforeItsFontsLoadedIsLaidOutAgainWhenTheyArrive)
{
    GUIHarness harness;
    harness.video.getCore().getColorManager().setFromDirectory(GUI_DATA_DIRECTORY "/Core/Colors");
    ferun::video::Video& video = harness.video.getVideo();
    ferun::video::FontManager& fonts = video.getFontManager();
    fonts.addDirectory(GUI_DATA_DIRECTORY "/Video/Fonts");
    video.getBlueprintManager().addDirectory(GUI_DATA_DIRECTORY "/Video/Blueprints");
    ferun::gui::LabelStyleManager& styles = harness.gui->getLabelStyleManager();
    styles.addDirectory(GUI_DATA_DIRECTORY "/GUI/LabelStyles/Default");
    const UTF32String caption("ab\u05D0c");
    Label label(*harness.gui);
    label.setCaption(caption);
    harness.gui->addChild(label);
    const auto frame = [&] {
        static_cast<ferun::core::Updatable&>(*harness.gui).update(0.01);
        harness.gui->rearrange();
    };
    frame();
    EXPECT_EQ(label.getSize().x, 0);
    EXPECT_TRUE(label.isAwaitingFonts());
    EXPECT_TRUE(label.isProgressive());
    // The styles first, as the load screen has them: still no font to measure with.
    styles.loadAll(1);
    frame();
    EXPECT_EQ(label.getSize().x, 0);
    EXPECT_TRUE(label.isAwaitingFonts());
    // The fonts and their fallback list on a thread of their own while frames go on.
    std::atomic<bool> loaded{false};
    std::thread loader([&] {
        video.getBlueprintManager().loadAll(1);
        fonts.setBlueprint(&video.getBlueprintManager().get("FontManager", false));
        fonts.loadUnloaded(2);
        loaded = true;
    });
    while (!loaded) {
        frame();
    }
    loader.join();
    frame();
    Label probe(*harness.gui);
    probe.setCaption(caption);
    probe.rearrange();
    EXPECT_GT(probe.getSize().x, 0);
    EXPECT_EQ(label.getSize().x, probe.getSize().x);
    EXPECT_EQ(label.getSize().y, probe.getSize().y);
    // The Hebrew letter from the fallback face.
    ASSERT_EQ(label.getLines().size(), 1u);
    EXPECT_EQ(label.getLines()[0].size(), 3u);
    EXPECT_FALSE(label.isAwaitingFonts());
    EXPECT_FALSE(label.isProgressive());
    harness.gui->removeChild(label);
}

TEST(Label, HoveringAnItemWithAHintShowsThatHint)
{
    FontedGUI fonted;
    const float a = fonted.advance;
    GUIHarness& harness = fonted.harness;
    Label label(*harness.gui);
    label.setCaption(UTF32String("ab<hint>Tip</hint>cd<br/>ef"));
    label.setPreferredPosition(ferun::core::Vector(10, 10, 0, 1));
    harness.gui->addChild(label);
    harness.gui->rearrange();
    ASSERT_EQ(label.getLines().size(), 2u);
    const Label::LineItem& hinted = label.getLines()[0][1];
    ASSERT_NE(hinted.hintLabel, nullptr);
    const float middle = 10 + fonted.lineHeight / 2;

    // The item under a point, bounds included; nothing beside the text.
    EXPECT_EQ(label.getLineItemAt(ferun::core::Vector(0, 0, 0, 1)), &label.getLines()[0][0]);
    EXPECT_EQ(label.getLineItemAt(ferun::core::Vector(3 * a, fonted.lineHeight, 0, 1)), &hinted);
    EXPECT_EQ(label.getLineItemAt(ferun::core::Vector(2 * a, 1, 0, 1)), &label.getLines()[0][0]);
    EXPECT_EQ(label.getLineItemAt(ferun::core::Vector(a, fonted.lineHeight + 1, 0, 1)), &label.getLines()[1][0]);
    EXPECT_EQ(label.getLineItemAt(ferun::core::Vector(4 * a + 1, 1, 0, 1)), nullptr);

    // Showing the hint lays the GUI out again, which builds the label's items anew: the hint
    // label they share stays the one shown.
    const Label* tip = hinted.hintLabel.get();
    ferun::gui::HintContainer& hints = *harness.gui->getHintContainer();
    // One move from elsewhere straight onto the item shows its hint.
    harness.moveTo(300, 300);
    harness.moveTo(10 + 3 * a, middle);
    EXPECT_EQ(hints.getHintComponent(), tip);
    harness.moveTo(10 + a, middle);
    harness.moveTo(10 + 3 * a, middle);
    EXPECT_EQ(hints.getHintComponent(), tip);
    ASSERT_EQ(label.getLines().size(), 2u);
    EXPECT_EQ(label.getLines()[0][1].hintLabel.get(), tip);
    EXPECT_EQ(tip->getCaption().toUTF8(), "Tip");
    // The hint holds over the line break.
    harness.moveTo(10 + a, middle + fonted.lineHeight);
    EXPECT_EQ(hints.getHintComponent(), tip);
    harness.moveTo(10 + a, middle);
    EXPECT_EQ(hints.getHintComponent(), nullptr);
    harness.gui->removeChild(label);
}

TEST(Label, AnyTextLaysOutAtAnySize)
{
    // Pieces of mark-up, blanks, icons, wide and missing characters in random order and sizes:
    // every layout ends in lines, never in a failure.
    FontedGUI fonted;
    Label label(*fonted.harness.gui);
    const std::vector<std::string> pieces = {"a",      " ",      "  ",    "word", "<br/>", "<nbsp/>", "\\<", "<",
                                             "<hint>h</hint>", "<icon texture='Icons/Test' height='9'/>",
                                             "<style size='30'/>", "\u05D0", "\u4E2D", "\U0001F600", "...", "'"};
    ferun::core::Random::seed(7);
    for (int round = 0; round < 300; ++round) {
        std::string caption;
        const int count = ferun::core::Random::getInt(0, 12);
        for (int index = 0; index < count; ++index) {
            caption += pieces[ferun::core::Random::getInt(0, static_cast<int>(pieces.size()) - 1)];
        }
        const float width = static_cast<float>(ferun::core::Random::getInt(0, 120));
        const float height = static_cast<float>(ferun::core::Random::getInt(0, 40));
        label.setWordCut(ferun::core::Random::getInt(0, 1) == 1);
        SCOPED_TRACE(caption + " in " + std::to_string(width) + " by " + std::to_string(height));
        EXPECT_NO_THROW(layOut(label, caption, width, height));
        EXPECT_FALSE(label.getLines().empty());
    }
}

TEST(Label, AGlowingStyleDrawsAHaloAroundTheText)
{
    ferun::test::GUIPicture picture(GUI_DATA_DIRECTORY);
    Label label(*picture.gui);
    label.setCaption(UTF32String("<style glowColor='0 0 1 1'/>Hi"));
    label.setColor(ferun::core::Color(1, 0, 0, 1));
    label.setPreferredPosition(ferun::core::Vector(20, 20, 0, 1));
    picture.gui->addChild(label);
    picture.draw();
    const auto right = static_cast<std::uint32_t>(20 + label.getSize().x);
    const auto bottom = static_cast<std::uint32_t>(20 + label.getSize().y);
    // Red text on a blue halo that reaches two pixels beyond the glyphs, no further.
    std::uint32_t red = 0;
    std::uint32_t blue = 0;
    for (std::uint32_t y = 16; y < bottom + 4; ++y) {
        for (std::uint32_t x = 16; x < right + 4; ++x) {
            const ferun::test::GUIPicture::Pixel pixel = picture.at(x, y);
            red += pixel[0] > 128 && pixel[2] < 64 ? 1 : 0;
            blue += pixel[2] > 128 && pixel[0] < 64 ? 1 : 0;
            EXPECT_EQ(pixel[1], 0);
        }
    }
    EXPECT_GT(red, 10u);
    EXPECT_GT(blue, 10u);
    EXPECT_EQ(picture.countLit(0, 0, picture.width, 240), picture.countLit(16, 16, right + 4, bottom + 4));
    picture.gui->removeChild(label);
    EXPECT_EQ(picture.video.getValidationReports(), std::vector<std::string>());
}
