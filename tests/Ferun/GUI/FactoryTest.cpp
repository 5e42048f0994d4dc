#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/ContentContainer.h"
#include "Ferun/GUI/Factory.h"
#include "Ferun/GUI/FlowLayout.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/Panel.h"
#include "Ferun/GUI/Surface.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"

#include "Support/GUIHarness.h"
#include "Support/GUIPicture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ferun::core::Vector;
using ferun::gui::Button;
using ferun::gui::Component;
using ferun::gui::Container;
using ferun::gui::ContentContainer;
using ferun::test::GUIHarness;

namespace {

// The GUI's blueprints and colours, and the tests' own blueprints.
struct Blueprints : GUIHarness {
    Blueprints()
    {
        video.getCore().getColorManager().setFromDirectory(GUI_DATA_DIRECTORY "/Core/Colors");
        // The surfaces, bars and frames are drawn with the game's GUI textures.
        video.getVideo().getTextureManager().addDirectory(GUI_DATA_DIRECTORY "/Video/Textures");
        ferun::core::BlueprintManager& manager = gui->getBlueprintManager();
        manager.addDirectory(GUI_DATA_DIRECTORY "/GUI/Blueprints");
        manager.addDirectory(GUI_TEST_DATA_DIRECTORY "/Blueprints");
        manager.loadAll(1);
    }

    ferun::core::Blueprint* get(const std::string& name) { return gui->getBlueprintManager().find(name); }

    std::string failure(const std::function<void()>& build)
    {
        try {
            build();
        } catch (const ferun::core::Exception& exception) {
            return exception.what();
        }
        return {};
    }
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace

TEST(Factory, NamesLayoutsAndTheFirstRegistrationWins)
{
    GUIHarness harness;
    ferun::gui::Factory& factory = harness.gui->getFactory();
    for (const char* name : {"button", "component", "container", "contentContainer", "label", "surface"}) {
        EXPECT_TRUE(factory.contains(name)) << name;
    }
    EXPECT_FALSE(factory.contains("Button"));
    // A game registering "label" again keeps the engine's creator.
    EXPECT_FALSE(factory.add("label", std::make_unique<ferun::gui::Factory::Creator<Container>>()));
    std::unique_ptr<Component> made = factory.create("label", *harness.gui);
    EXPECT_NE(dynamic_cast<ferun::gui::Label*>(made.get()), nullptr);
}

TEST(Factory, BlueprintsBuildWidgetsWithExtendsNestingAndDottedKeys)
{
    Blueprints harness;
    ferun::gui::GUI& gui = *harness.gui;

    Button ok(gui, harness.get("OkButton"));
    ASSERT_NE(ok.getLabel(), nullptr);
    ASSERT_NE(ok.getSurface(), nullptr);
    ASSERT_NE(ok.getContent(), nullptr);
    EXPECT_EQ(ok.getName(), "Ok");
    EXPECT_EQ(ok.getLabel()->getCaption().toUTF8(), "OK");
    EXPECT_FALSE(ok.isEnabled());
    EXPECT_EQ(ok.getLabel()->getColor(), ferun::core::Color(0.45f, 0.45f, 0.45f, 0.8f));
    EXPECT_EQ(ok.getPressedColor(), ferun::core::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(dynamic_cast<ferun::gui::AbsoluteLayout&>(ok.getContent()->getLayout()).getGap(), Vector(2, 2, 0, 1));
    // The surface and the content are the button's own children; the caption is in the content.
    EXPECT_EQ(ok.getChildren(), (std::vector<Component*>{ok.getSurface(), ok.getContent()}));
    EXPECT_EQ(ok.getLabel()->getParent(), ok.getContent());

    // A content container that wraps on one axis gives its content WrapContent there only.
    ok.setPreferredSize(Vector(Component::wrapContent, 30, 0, 1));
    EXPECT_EQ(ok.getContent()->getPreferredSize(), Vector(Component::wrapContent, Component::fillParent, 0, 1));

    ContentContainer dialog(gui, harness.get("Dialog"));
    gui.addChild(dialog);
    gui.rearrange();
    ASSERT_EQ(dialog.getContent()->getChildren().size(), 1u);
    auto* row = dynamic_cast<Container*>(dialog.getContent()->getChildren()[0]);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(dynamic_cast<ferun::gui::FlowLayout&>(row->getLayout()).getDirection(),
              ferun::gui::FlowLayout::Direction::TopToBottom);
    ASSERT_EQ(row->getChildren().size(), 2u);
    auto* no = dynamic_cast<Button*>(row->getChildren()[1]);
    ASSERT_NE(no, nullptr);
    EXPECT_FALSE(no->isEnabled());
    EXPECT_EQ(no->getLabel()->getCaption().toUTF8(), "No");
    // Read with addToContent off: beside the content, not in it.
    EXPECT_EQ(dialog.getChildren().back()->getName(), "Note");
    // The surface keeps the container's size.
    EXPECT_EQ(dialog.getSurface()->getSize(), dialog.getSize());
    EXPECT_EQ(dialog.getSize(), Vector(200, 100, 0, 1));
    // Building again starts over and binds the members anew.
    harness.get("Dialog")->build(dialog);
    EXPECT_EQ(dialog.getContent()->getChildren().size(), 1u);
    gui.removeChild(dialog);
    EXPECT_EQ(gui.getFactory().getBuildContainer(), nullptr);
}

TEST(Factory, BadBlueprintsFailClearlyAndLeaveNothingBehind)
{
    Blueprints harness;
    ferun::gui::GUI& gui = *harness.gui;
    EXPECT_TRUE(contains(harness.failure([&] { Button button(gui, harness.get("MissingLabel")); }),
                         "Registered component \"label\" has not been assigned in blueprint \"MissingLabel\"."));
    EXPECT_TRUE(contains(harness.failure([&] { Button button(gui, harness.get("WrongMember")); }),
                         "Registered component \"label\" of \"WrongMember\" cannot be filled"));
    EXPECT_TRUE(contains(harness.failure([&] {
                             Container container(gui);
                             container.applyBlueprint(*harness.get("BrokenChild"));
                         }),
                         "Unknown layout type \"Sideways\"."));
    EXPECT_EQ(gui.getFactory().getBuildContainer(), nullptr);
}

TEST(Button, PressedUnpressedAndDisabledLooks)
{
    Blueprints harness;
    ferun::gui::GUI& gui = *harness.gui;
    Button button(gui);
    button.getLabel()->setCaption(ferun::core::UTF32String("Go"));
    button.setPreferredPosition(Vector(10, 10, 0, 1));
    gui.addChild(button);
    gui.rearrange();
    std::vector<std::string> log;
    struct Recorder : ferun::gui::ComponentListener {
        std::vector<std::string>& log;
        explicit Recorder(std::vector<std::string>& log) : log(log) {}
        void onMessage(const ferun::gui::ComponentPressedMessage&) override { log.push_back("Pressed"); }
        void onMessage(const ferun::gui::ComponentReleasedMessage&) override { log.push_back("Released"); }
        void onMessage(const ferun::gui::ComponentClickedMessage&) override { log.push_back("Clicked"); }
    } recorder(log);
    button.getListeners().add(recorder);
    const Vector rest = button.getLabel()->getPosition();

    button.setPressed(true, true);
    button.setPressed(true, true);
    EXPECT_EQ(button.getLabel()->getPosition(), rest + Vector(1, 1, 0));
    EXPECT_EQ(button.getSurface()->getColor(), button.getPressedColor());
    button.setPressed(false, true);
    EXPECT_EQ(button.getLabel()->getPosition(), rest);
    EXPECT_EQ(button.getSurface()->getColor(), button.getUnpressedColor());
    EXPECT_EQ(log, (std::vector<std::string>{"Pressed", "Pressed", "Released", "Clicked"}));

    // Hovered and disabled: no highlight, no messages, no change of look.
    button.setHovered(true);
    ASSERT_NE(button.getHighlight(), nullptr);
    // The highlight is a surface over the button that draws the blueprint's tint.
    const auto* tint = dynamic_cast<const ferun::gui::Surface*>(button.getHighlight());
    ASSERT_NE(tint, nullptr);
    EXPECT_NE(tint->getTexture(), nullptr);
    EXPECT_EQ(tint->getSize(), button.getSize());
    button.setEnabled(false);
    EXPECT_EQ(button.getHighlight(), nullptr);
    log.clear();
    button.setPressed(true, true);
    button.setPressed(false, true);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(button.getLabel()->getPosition(), rest);
    button.setEnabled(true);
    EXPECT_NE(button.getHighlight(), nullptr);
    EXPECT_EQ(button.getLabel()->getColor(), ferun::core::Color(1, 1, 1, 1));
    gui.removeChild(button);
}

// Nine slices row by row, each quad's vertices top-left, bottom-left, bottom-right, top-right.
TEST(Surface, NineSlicesInOrder)
{
    const ferun::gui::Surface::Slices slices = ferun::gui::Surface::buildSlices(
        Vector(100, 50, 0, 1), Vector(32, 32, 0, 1), ferun::core::Box(Vector(6, 6, 0, 1)),
        ferun::core::Box("2 2; 2 2"));
    ASSERT_EQ(slices.vertices.size(), 9u * 16u);
    ASSERT_EQ(slices.indices.size(), 9u * 6u);
    // The top-left corner reaches 2 outside and takes the texture's 8-pixel border.
    const std::vector<float> first(slices.vertices.begin(), slices.vertices.begin() + 16);
    EXPECT_EQ(first, (std::vector<float>{-2, -2, 0, 0, -2, 6, 0, 0.25f, 6, 6, 0.25f, 0.25f, 6, -2, 0.25f, 0}));
    // The middle quad (the fifth) stretches over what the borders leave.
    const std::vector<float> middle(slices.vertices.begin() + 64, slices.vertices.begin() + 80);
    EXPECT_EQ(middle,
              (std::vector<float>{6, 6, 0.25f, 0.25f, 6, 44, 0.25f, 0.75f, 94, 44, 0.75f, 0.75f, 94, 6, 0.75f, 0.25f}));
    const std::vector<std::uint32_t> last(slices.indices.end() - 6, slices.indices.end());
    EXPECT_EQ(last, (std::vector<std::uint32_t>{32, 33, 34, 34, 35, 32}));
    // Without border amounts the whole texture stretches over the rectangle.
    const ferun::gui::Surface::Slices plain = ferun::gui::Surface::buildSlices(
        Vector(10, 10, 0, 1), Vector(32, 32, 0, 1), ferun::core::Box(Vector(0, 0, 0, 1)),
        ferun::core::Box(Vector(0, 0, 0, 1)));
    const std::vector<float> centre(plain.vertices.begin() + 64, plain.vertices.begin() + 80);
    EXPECT_EQ(centre, (std::vector<float>{0, 0, 0, 0, 0, 10, 0, 1, 10, 10, 1, 1, 10, 0, 1, 0}));
    EXPECT_TRUE(ferun::gui::Surface::buildSlices(Vector(10, 10, 0, 1), Vector(0, 0, 0, 1), {}, {}).vertices.empty());
}

TEST(Panel, DragsByItsTitleAndComesToTheFront)
{
    Blueprints harness;
    ferun::gui::GUI& gui = *harness.gui;
    ferun::gui::Panel back(gui);
    ferun::gui::Panel front(gui);
    for (ferun::gui::Panel* panel : {&back, &front}) {
        panel->setPreferredPosition(Vector(panel == &back ? 100 : 400, 100, 0, 1));
        panel->setPreferredSize(Vector(200, 150, 0, 1));
        panel->getTitleLabel()->setPreferredSize(Vector(60, 16, 0, 1));
        gui.addChild(*panel);
    }
    gui.rearrange();
    const Vector title = back.getTitleLabel()->getPosition() + Vector(5, 5, 0);
    // A press on the back panel's body brings it forward without a drag.
    harness.moveTo(150, 200);
    harness.button(ferun::input::Event::ButtonPressed);
    harness.button(ferun::input::Event::ButtonReleased);
    const auto at = [&gui](const Component* panel) {
        return std::find(gui.getChildren().begin(), gui.getChildren().end(), panel) - gui.getChildren().begin();
    };
    EXPECT_GT(at(&back), at(&front));
    EXPECT_FALSE(back.isDragging());

    harness.moveTo(title.x, title.y);
    harness.button(ferun::input::Event::ButtonPressed);
    ASSERT_TRUE(back.isDragging());
    harness.moveTo(title.x + 10, title.y + 5);
    harness.key(ferun::input::Event::KeyPressed, 65);
    EXPECT_EQ(back.getPreferredPosition(), Vector(110, 105, 0, 1));
    harness.button(ferun::input::Event::ButtonReleased);
    EXPECT_FALSE(back.isDragging());
    harness.moveTo(title.x + 30, title.y + 30);
    EXPECT_EQ(back.getPreferredPosition(), Vector(110, 105, 0, 1));

    // Not movable: front on a press, never dragged.
    front.setMovable(false);
    const Vector other = front.getTitleLabel()->getPosition() + Vector(5, 5, 0);
    harness.moveTo(other.x, other.y);
    harness.button(ferun::input::Event::ButtonPressed);
    EXPECT_GT(at(&front), at(&back));
    EXPECT_FALSE(front.isDragging());
    harness.button(ferun::input::Event::ButtonReleased);
    back.removeFromParent();
    front.removeFromParent();
}

TEST(Button, DrawsItsSurfaceAndLabel)
{
    ferun::test::GUIPicture picture(GUI_DATA_DIRECTORY);
    ferun::gui::GUI& gui = *picture.gui;
    gui.getBlueprintManager().addDirectory(GUI_DATA_DIRECTORY "/GUI/Blueprints");
    gui.getBlueprintManager().loadAll(1);
    ferun::video::Video& video = picture.video.getVideo();
    std::vector<std::uint8_t> orange;
    for (int texel = 0; texel < 32 * 32; ++texel) {
        orange.insert(orange.end(), {200, 100, 50, 255});
    }
    auto texture = std::make_unique<ferun::video::Texture>(video, "Orange", Vector(32, 32),
                                                           ferun::video::TextureFormat::R8G8B8A8Unorm, orange);
    texture->build();
    ferun::video::Texture& surfaceTexture = *video.getTextureManager().add(std::move(texture));
    Button button(gui);
    button.setTexture(&surfaceTexture);
    button.getLabel()->setCaption(ferun::core::UTF32String("Go"));
    button.setPreferredPosition(Vector(10, 10, 0, 1));
    gui.addChild(button);
    picture.draw();

    const auto right = static_cast<std::uint32_t>(10 + button.getSize().x);
    const auto bottom = static_cast<std::uint32_t>(10 + button.getSize().y);
    ASSERT_GE(right, 106u);
    // The surface fills the button; the label's text stands out of it in the middle.
    using Pixel = ferun::test::GUIPicture::Pixel;
    const Pixel surface{200, 100, 50, 255};
    std::uint32_t covered = 0;
    std::uint32_t text = 0;
    for (std::uint32_t y = 10; y < bottom; ++y) {
        for (std::uint32_t x = 10; x < right; ++x) {
            const Pixel pixel = picture.at(x, y);
            covered += pixel[0] != 0 ? 1 : 0;
            text += pixel != surface ? 1 : 0;
        }
    }
    EXPECT_EQ(covered, (right - 10) * (bottom - 10));
    EXPECT_GT(text, 10u);
    EXPECT_EQ(picture.at(11, 11), surface);
    EXPECT_EQ(picture.at(right - 1, bottom - 1), surface);
    EXPECT_EQ(picture.at(right, bottom), (Pixel{0, 0, 0, 255}));
    gui.removeChild(button);
    EXPECT_EQ(picture.video.getValidationReports(), std::vector<std::string>());
}
