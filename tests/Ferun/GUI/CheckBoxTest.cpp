#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/GUI/CheckBox.h"
#include "Ferun/GUI/Factory.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/ImageButton.h"

#include "Support/GUIHarness.h"

#include <gtest/gtest.h>

#include <boost/property_tree/ptree.hpp>

#include <memory>

using ferun::core::Color;
using ferun::core::Vector;
using ferun::input::Event;

namespace {

struct Widgets : ferun::test::GUIHarness {
    Widgets()
    {
        video.getCore().getColorManager().setFromDirectory(GUI_DATA_DIRECTORY "/Core/Colors");
        // The bars, marks and arrows are drawn with the game's plain white texture.
        video.getVideo().getTextureManager().addDirectory(GUI_DATA_DIRECTORY "/Video/Textures");
        gui->getBlueprintManager().addDirectory(GUI_DATA_DIRECTORY "/GUI/Blueprints");
        gui->getBlueprintManager().loadAll(1);
    }

    void place(ferun::gui::Component& component, float x, float y)
    {
        component.setPreferredPosition(Vector(x, y, 0, 1));
        gui->addChild(component);
        gui->rearrange();
        component.updatePosition();
    }
};

struct Counter : ferun::gui::CheckBoxListener, ferun::gui::ComponentListener {
    void onMessage(const ferun::gui::CheckBoxCheckedMessage&) override { ++checked; }
    void onMessage(const ferun::gui::ComponentPressedMessage&) override { ++pressed; }
    using ferun::gui::ComponentListener::onMessage;
    int checked = 0;
    int pressed = 0;
};

bool sameColor(const Color& left, const Color& right)
{
    return left.r == right.r && left.g == right.g && left.b == right.b && left.a == right.a;
}

} // namespace

TEST(ImageButton, TheImageSinksWhilePressedAndGreysWhileDisabled)
{
    Widgets widgets;
    ferun::gui::ImageButton button(*widgets.gui);
    Counter counter;
    button.getListeners().add(counter);
    widgets.place(button, 100, 100);
    ferun::gui::Image& image = *button.getImage();
    // Centred in the 28 by 28 button.
    EXPECT_EQ(image.getPosition(), Vector(106, 106, 0, 1));
    widgets.moveTo(110, 110);
    widgets.button(Event::ButtonPressed);
    EXPECT_EQ(image.getPosition(), Vector(107, 107, 0, 1));
    widgets.button(Event::ButtonReleased);
    EXPECT_EQ(image.getPosition(), Vector(106, 106, 0, 1));
    EXPECT_EQ(counter.pressed, 1);

    image.setColor(Color(0.5f, 0.25f, 1, 1));
    button.setEnabled(false);
    const Color grey = image.getColor();
    EXPECT_FALSE(sameColor(grey, Color(0.5f, 0.25f, 1, 1)));
    // A second disabling keeps the colour saved by the first.
    button.setEnabled(false);
    widgets.button(Event::ButtonPressed);
    widgets.button(Event::ButtonReleased);
    EXPECT_EQ(counter.pressed, 1);
    EXPECT_EQ(image.getPosition(), Vector(106, 106, 0, 1));
    button.setEnabled(true);
    EXPECT_TRUE(sameColor(image.getColor(), Color(0.5f, 0.25f, 1, 1)));
    widgets.gui->removeChild(button);
}

TEST(CheckBox, AClickTogglesItOnceAndTellsTheListeners)
{
    Widgets widgets;
    ferun::gui::CheckBox box(*widgets.gui);
    Counter counter;
    box.getCheckBoxListeners().add(counter);
    widgets.place(box, 50, 50);
    EXPECT_FALSE(box.isChecked());
    EXPECT_FALSE(box.getImage()->isVisible());
    widgets.moveTo(55, 55);
    widgets.button(Event::ButtonPressed);
    widgets.button(Event::ButtonReleased);
    EXPECT_TRUE(box.isChecked());
    EXPECT_TRUE(box.getImage()->isVisible());
    EXPECT_EQ(counter.checked, 1);
    widgets.button(Event::ButtonPressed);
    widgets.button(Event::ButtonReleased);
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(counter.checked, 2);

    // From the program: without notice silently, with notice even when nothing changes.
    box.setChecked(true, false);
    EXPECT_TRUE(box.getImage()->isVisible());
    EXPECT_EQ(counter.checked, 2);
    box.setChecked(true, true);
    EXPECT_EQ(counter.checked, 3);

    // Disabled, clicks do nothing but the program still sets it.
    box.setEnabled(false);
    widgets.button(Event::ButtonPressed);
    widgets.button(Event::ButtonReleased);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(counter.checked, 3);
    box.setChecked(false, false);
    EXPECT_FALSE(box.isChecked());
    widgets.gui->removeChild(box);
}

TEST(CheckBox, TheWidgetsComeFromTheirBlueprintNames)
{
    Widgets widgets;
    for (const char* name : {"checkBox", "dropList", "imageButton", "progressBar", "slider"}) {
        SCOPED_TRACE(name);
        boost::property_tree::ptree tree;
        const ferun::core::Serializable::Node node(name, tree);
        std::unique_ptr<ferun::gui::Component> component = widgets.gui->getFactory().createComponent(node);
        ASSERT_NE(component, nullptr);
        EXPECT_NE(component->getBlueprint(), nullptr);
    }
}
