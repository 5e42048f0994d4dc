#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/ProgressBar.h"
#include "Ferun/GUI/Slider.h"

#include "Support/GUIHarness.h"
#include "Support/GUIPicture.h"

#include <gtest/gtest.h>

#include <boost/property_tree/ptree.hpp>

#include <memory>
#include <string>

using ferun::core::Vector;
using ferun::gui::ProgressBar;
using ferun::gui::Slider;
using ferun::input::Event;

namespace {

struct SliderWidgets : ferun::test::GUIHarness {
    SliderWidgets()
    {
        video.getCore().getColorManager().setFromDirectory(GUI_DATA_DIRECTORY "/Core/Colors");
        // The bars, marks and arrows are drawn with the game's plain white texture.
        video.getVideo().getTextureManager().addDirectory(GUI_DATA_DIRECTORY "/Video/Textures");
        gui->getBlueprintManager().addDirectory(GUI_DATA_DIRECTORY "/GUI/Blueprints");
        gui->getBlueprintManager().loadAll(1);
    }

    // Lays the component out at (x, y) under the root.
    void place(ferun::gui::Component& component, float x, float y)
    {
        component.setPreferredPosition(Vector(x, y, 0, 1));
        gui->addChild(component);
        gui->rearrange();
        component.updatePosition();
    }

    void press(float x, float y)
    {
        moveTo(x, y);
        button(Event::ButtonPressed);
        button(Event::ButtonReleased);
    }
};

struct SliderCounter : ferun::gui::SliderListener {
    void onMessage(const ferun::gui::SliderSlidedMessage&) override { ++count; }
    int count = 0;
};

std::string captionOf(const Slider& slider)
{
    return slider.getProgressBar()->getLabel()->getCaption().toUTF8();
}

} // namespace

TEST(ProgressBar, ClampsAndSizesItsBarsInFourDirections)
{
    SliderWidgets widgets;
    ProgressBar bar(*widgets.gui);
    bar.setPreferredSize(Vector(100, 20, 0, 1));
    bar.setPercentageMin(0.1);
    widgets.place(bar, 50, 60);
    struct Case {
        ProgressBar::Direction direction;
        double progress;
        Vector size;
        Vector position;
    };
    const std::vector<Case> cases = {
        {ProgressBar::Direction::LeftToRight, 1.5, {98, 18, 0, 1}, {51, 61, 0, 1}},
        {ProgressBar::Direction::LeftToRight, -1, {8, 18, 0, 1}, {51, 61, 0, 1}},
        {ProgressBar::Direction::RightToLeft, 0.5, {48, 18, 0, 1}, {101, 61, 0, 1}},
        {ProgressBar::Direction::TopToBottom, 0.5, {98, 8, 0, 1}, {51, 61, 0, 1}},
        {ProgressBar::Direction::BottomToTop, 0.5, {98, 8, 0, 1}, {51, 71, 0, 1}},
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(step.progress);
        bar.setDirection(step.direction);
        bar.setProgressInstantly(step.progress);
        EXPECT_EQ(bar.getBar()->getSize(), step.size);
        EXPECT_EQ(bar.getBar()->getPosition(), step.position);
        EXPECT_EQ(bar.getFadeBar()->getSize(), step.size);
    }
    // Any progress above nothing shows at least one unit; nothing shows nothing.
    bar.setPercentageMin(0);
    bar.setDirection(ProgressBar::Direction::LeftToRight);
    bar.setProgressInstantly(0.004);
    EXPECT_EQ(bar.getBar()->getSize().x, 1);
    bar.setProgressInstantly(0);
    EXPECT_EQ(bar.getBar()->getSize().x, 0);
    EXPECT_THROW(bar.deserializeNode({"direction", boost::property_tree::ptree("Sideways")}), ferun::core::Exception);
    widgets.gui->removeChild(bar);
}

TEST(ProgressBar, FadesToTheNewValueOverASecondWhileShown)
{
    SliderWidgets widgets;
    ProgressBar bar(*widgets.gui);
    bar.setPreferredSize(Vector(102, 20, 0, 1));
    bar.setStartColor(ferun::core::Color(0, 0, 0, 1));
    bar.setEndColor(ferun::core::Color(1, 0, 0, 1));
    widgets.place(bar, 0, 0);
    bar.setProgressInstantly(0.2);
    bar.setProgress(0.8);
    // The fade bar shows the target at once, the bar follows.
    EXPECT_EQ(bar.getFadeBar()->getSize().x, 80);
    EXPECT_EQ(bar.getBar()->getSize().x, 18);
    EXPECT_FLOAT_EQ(bar.getFadeBar()->getColor().r, 0.8f);
    EXPECT_FLOAT_EQ(bar.getFadeBar()->getColor().a, 0.5f);
    EXPECT_FLOAT_EQ(bar.getBar()->getColor().r, 0.2f);
    widgets.gui->update(0.5);
    EXPECT_DOUBLE_EQ(bar.getShownProgress(), 0.5);
    EXPECT_EQ(bar.getBar()->getSize().x, 49);
    // Hidden, it waits.
    bar.setVisible(false, false, false);
    widgets.gui->update(0.25);
    EXPECT_DOUBLE_EQ(bar.getShownProgress(), 0.5);
    bar.setVisible(true, false, false);
    widgets.gui->update(0.25);
    EXPECT_DOUBLE_EQ(bar.getShownProgress(), 0.65);
    widgets.gui->update(0.5);
    widgets.gui->update(0.01);
    EXPECT_DOUBLE_EQ(bar.getShownProgress(), 0.8);
    EXPECT_FALSE(bar.isProgressive());
    // Down: the bar drops at once and the fade bar shrinks.
    bar.setProgress(0.2);
    EXPECT_EQ(bar.getBar()->getSize().x, 18);
    EXPECT_EQ(bar.getFadeBar()->getSize().x, 80);
    widgets.gui->update(1.0);
    EXPECT_EQ(bar.getFadeBar()->getSize().x, 18);
    widgets.gui->removeChild(bar);
}

TEST(Slider, SnapsToItsStepsAndShowsTheValue)
{
    SliderWidgets widgets;
    Slider slider(*widgets.gui);
    SliderCounter counter;
    slider.getSliderListeners().add(counter);
    widgets.place(slider, 10, 10);
    EXPECT_DOUBLE_EQ(slider.getValue(), 0.5);
    EXPECT_EQ(captionOf(slider), "50%");
    slider.setValue(0.123, true);
    EXPECT_DOUBLE_EQ(slider.getValue(), 0.12);
    EXPECT_EQ(counter.count, 1);
    slider.setValue(0.99, false);
    ferun::gui::Button& up = *slider.getUpButton();
    ferun::gui::Button& down = *slider.getDownButton();
    const auto click = [&widgets](ferun::gui::Component& button) {
        widgets.press(button.getPosition().x + 5, button.getPosition().y + 5);
    };
    click(up);
    EXPECT_DOUBLE_EQ(slider.getValue(), 1);
    EXPECT_EQ(counter.count, 2);
    click(up);
    EXPECT_EQ(counter.count, 2);
    slider.setValue(0, false);
    click(down);
    EXPECT_EQ(counter.count, 2);

    // Dragging on the bar follows the cursor in steps.
    ProgressBar& bar = *slider.getProgressBar();
    const float start = bar.getBar()->getPosition().x;
    const float length = bar.getSize().x - 4;
    widgets.moveTo(start + length * 0.25f, bar.getPosition().y + 5);
    widgets.button(Event::ButtonPressed);
    EXPECT_TRUE(slider.isDragging());
    EXPECT_DOUBLE_EQ(slider.getValue(), 0.25);
    widgets.moveTo(start + length * 2, bar.getPosition().y + 5);
    EXPECT_DOUBLE_EQ(slider.getValue(), 1);
    widgets.button(Event::ButtonReleased);
    EXPECT_FALSE(slider.isDragging());

    // Disabled: grey, and nothing moves it.
    slider.setEnabled(false);
    EXPECT_NE(bar.getLabel()->getColor().r, 1.0f);
    const int before = counter.count;
    slider.setValue(0.3, true);
    click(down);
    EXPECT_DOUBLE_EQ(slider.getValue(), 1);
    EXPECT_EQ(counter.count, before);
    widgets.gui->removeChild(slider);
}

TEST(Slider, TheValueFactorSetsTheStepAndZeroIsRefused)
{
    SliderWidgets widgets;
    Slider slider(*widgets.gui);
    slider.deserializeNode({"valueFactor", boost::property_tree::ptree("20")});
    EXPECT_DOUBLE_EQ(slider.getPercentageDelta(), 0.05);
    EXPECT_EQ(captionOf(slider), "10%");
    slider.setValue(0.5, false);
    widgets.place(slider, 10, 10);
    ferun::gui::Button& up = *slider.getUpButton();
    widgets.press(up.getPosition().x + 5, up.getPosition().y + 5);
    EXPECT_DOUBLE_EQ(slider.getValue(), 0.55);
    EXPECT_EQ(captionOf(slider), "11%");
    for (const char* bad : {"0", "-5", "nan"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(slider.deserializeNode({"valueFactor", boost::property_tree::ptree(bad)}), ferun::core::Exception);
    }
    EXPECT_DOUBLE_EQ(slider.getValueFactor(), 20);
    widgets.gui->removeChild(slider);
}

TEST(ProgressBar, DrawsItsBarInTheColourOfItsProgress)
{
    ferun::test::GUIPicture picture(GUI_DATA_DIRECTORY);
    ferun::gui::GUI& gui = *picture.gui;
    picture.video.getVideo().getTextureManager().get("GUI/White", false).load();
    gui.getBlueprintManager().addDirectory(GUI_DATA_DIRECTORY "/GUI/Blueprints");
    gui.getBlueprintManager().loadAll(1);
    ProgressBar bar(gui);
    bar.setPreferredSize(Vector(102, 12, 0, 1));
    bar.setPreferredPosition(Vector(10, 20, 0, 1));
    bar.setStartColor(ferun::core::Color(0, 0, 1, 1));
    bar.setEndColor(ferun::core::Color(1, 0, 0, 1));
    gui.addChild(bar);
    gui.rearrange();
    bar.updatePosition();
    bar.setProgressInstantly(0.5);
    // The texture is built before the next frame; the second one shows the bar.
    picture.draw();
    picture.draw();
    using Pixel = ferun::test::GUIPicture::Pixel;
    // Half red and half blue from x 11 to 59 inside the one-unit frame; the background beyond.
    for (const std::uint32_t x : {11u, 35u, 59u}) {
        SCOPED_TRACE(x);
        const Pixel pixel = picture.at(x, 26);
        EXPECT_NEAR(pixel[0], 128, 1);
        EXPECT_NEAR(pixel[2], 128, 1);
    }
    const Pixel beyond = picture.at(61, 26);
    EXPECT_LT(beyond[0], 64);
    gui.removeChild(bar);
    EXPECT_EQ(picture.video.getValidationReports(), std::vector<std::string>());
}
