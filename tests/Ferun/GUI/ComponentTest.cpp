#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/CachedSoundManager.h"
#include "Ferun/Audio/Mixer.h"
#include "Ferun/Audio/Source.h"
#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/GUI/AbsoluteLayout.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/Effect/EffectManager.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/HintContainer.h"
#include "Ferun/Input/ControlManager.h"

#include "Support/GUIHarness.h"
#include "Support/LogWarnings.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <boost/property_tree/ptree.hpp>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using ferun::core::Vector;
using ferun::gui::Component;
using ferun::gui::Container;
using ferun::input::Event;
using ferun::test::GUIHarness;

namespace {

// Writes down every message a component sends, by name.
class Recorder : public ferun::gui::ComponentListener {
public:
    explicit Recorder(Component& component) { component.getListeners().add(*this); }

    void onMessage(const ferun::gui::ComponentPressedMessage&) override { log.push_back("Pressed"); }
    void onMessage(const ferun::gui::ComponentDoublePressedMessage&) override { log.push_back("DoublePressed"); }
    void onMessage(const ferun::gui::ComponentReleasedMessage&) override { log.push_back("Released"); }
    void onMessage(const ferun::gui::ComponentClickedMessage&) override { log.push_back("Clicked"); }
    void onMessage(const ferun::gui::ComponentRightPressedMessage&) override { log.push_back("RightPressed"); }
    void onMessage(const ferun::gui::ComponentMiddleReleasedMessage&) override { log.push_back("MiddleReleased"); }
    void onMessage(const ferun::gui::ComponentHoveredMessage&) override { log.push_back("Hovered"); }
    void onMessage(const ferun::gui::ComponentUnhoveredMessage&) override { log.push_back("Unhovered"); }
    void onMessage(const ferun::gui::ComponentFocusedMessage&) override { log.push_back("Focused"); }
    void onMessage(const ferun::gui::ComponentUnfocusedMessage&) override { log.push_back("Unfocused"); }
    void onMessage(const ferun::gui::ComponentShownMessage&) override { log.push_back("Shown"); }
    void onMessage(const ferun::gui::ComponentHiddenMessage&) override { log.push_back("Hidden"); }
    void onMessage(const ferun::gui::ComponentEffectEndedMessage&) override { log.push_back("EffectEnded"); }

    std::vector<std::string> take()
    {
        std::vector<std::string> taken = std::move(log);
        log.clear();
        return taken;
    }

    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

// A child of the root at a place and size.
std::unique_ptr<Component> place(ferun::gui::GUI& gui, float x, float y, float width, float height)
{
    auto component = std::make_unique<Component>(gui);
    component->setPreferredPosition(Vector(x, y, 0, 1));
    component->setPreferredSize(Vector(width, height, 0, 1));
    gui.addChild(*component);
    gui.rearrange();
    return component;
}

bool same(const Vector& a, const Vector& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

std::string text(const Vector& v)
{
    return std::to_string(v.x) + " " + std::to_string(v.y) + " " + std::to_string(v.z) + " " + std::to_string(v.w);
}

} // namespace

TEST(Component, MouseInputPressesClicksAndMovesTheFocus)
{
    GUIHarness harness;
    ferun::gui::GUI& gui = *harness.gui;
    auto a = place(gui, 10, 10, 100, 50);
    auto b = place(gui, 200, 10, 100, 50);
    Recorder recordA(*a);
    Recorder recordB(*b);

    harness.moveTo(20, 20);
    EXPECT_EQ(gui.getFocusedComponent(), a.get());
    EXPECT_EQ(recordA.take(), (Log{"Hovered", "Focused"}));
    harness.button(Event::ButtonPressed);
    EXPECT_EQ(recordA.take(), (Log{"Pressed"}));
    // Press over A, release over B: B gets a release but no click, A stays pressed.
    harness.moveTo(250, 20);
    EXPECT_EQ(recordA.take(), (Log{"Unhovered", "Unfocused"}));
    EXPECT_EQ(recordB.take(), (Log{"Hovered", "Focused"}));
    harness.button(Event::ButtonReleased);
    EXPECT_EQ(recordB.take(), (Log{"Released"}));
    EXPECT_TRUE(a->isPressed());
    // The right and middle buttons never press.
    harness.button(Event::ButtonPressed, 1);
    harness.button(Event::ButtonReleased, 2);
    EXPECT_EQ(recordB.take(), (Log{"RightPressed", "MiddleReleased"}));
    EXPECT_FALSE(b->isPressed());
    // Back over A: its release is a click, since it was pressed.
    harness.moveTo(20, 20);
    recordA.take();
    harness.button(Event::ButtonReleased);
    EXPECT_EQ(recordA.take(), (Log{"Released", "Clicked"}));
    // A mouse event that nobody takes clears the focus.
    harness.moveTo(500, 500);
    EXPECT_EQ(gui.getFocusedComponent(), nullptr);
    EXPECT_EQ(recordA.take(), (Log{"Unhovered", "Unfocused"}));
    // Edges count as inside.
    harness.moveTo(110, 60);
    EXPECT_EQ(gui.getFocusedComponent(), a.get());
}

TEST(Component, QuickPressesPairUpIntoDoublePresses)
{
    GUIHarness harness;
    auto a = place(*harness.gui, 0, 0, 10, 10);
    Recorder record(*a);
    a->setPressed(true, true);
    a->setPressed(true, true);
    a->setPressed(true, true);
    EXPECT_EQ(record.take(), (Log{"Pressed", "Pressed", "DoublePressed", "Pressed"}));
    // A press that is not told still counts for the next one.
    std::this_thread::sleep_for(std::chrono::milliseconds(550));
    a->setPressed(true, false);
    a->setPressed(true, true);
    EXPECT_EQ(record.take(), (Log{"Pressed", "DoublePressed"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(550));
    a->setPressed(true, true);
    EXPECT_EQ(record.take(), (Log{"Pressed"}));
}

TEST(Component, ModalComponentsTakeEveryEventAndControlsPressFromAnywhere)
{
    GUIHarness harness;
    ferun::gui::GUI& gui = *harness.gui;
    auto below = place(gui, 0, 0, 100, 100);
    auto modal = place(gui, 500, 500, 10, 10);
    modal->setModal(true);
    harness.moveTo(50, 50);
    EXPECT_EQ(gui.getFocusedComponent(), modal.get());
    modal->setModal(false);
    harness.moveTo(51, 50);
    EXPECT_EQ(gui.getFocusedComponent(), below.get());

    harness.video.getCore().getConfiguration().set("Controls/QuickSave", "F5");
    below->setControl(&harness.video.getInput().getControlManager().addControl("Controls/QuickSave", false));
    Recorder record(*below);
    harness.moveTo(700, 700);
    record.take();
    harness.key(Event::KeyPressed, 294);
    harness.key(Event::KeyReleased, 294);
    EXPECT_EQ(record.take(), (Log{"Pressed", "Released", "Clicked"}));
    // Not with a modifier held.
    harness.key(Event::KeyPressed, 294, ferun::input::Keyboard::shift);
    EXPECT_EQ(record.take(), Log{});
}

TEST(Component, SizesAreClampedRoundedAndNeverNegative)
{
    GUIHarness harness;
    struct Case {
        Vector minSize, maxSize, requested, expected;
    };
    const std::vector<Case> cases = {
        {{100, 0}, {80, 0}, {50, 0}, {80, 0}},  // the maximum wins over the minimum
        {{0, 0}, {0, 0}, {-5, 10.5f}, {0, 11}}, // no maximum; halves away from zero
        {{0, 0}, {0, 0}, {2.5f, -0.4f}, {3, 0}},
        {{10, 10}, {20, 20}, {15.2f, 30}, {15, 20}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(text(testCase.requested));
        Component component(*harness.gui);
        component.setMinSize(testCase.minSize);
        component.setMaxSize(testCase.maxSize);
        component.setSize(testCase.requested);
        EXPECT_TRUE(same(component.getSize(), testCase.expected)) << text(component.getSize());
    }
    // The same wish again does not mark the component.
    Component component(*harness.gui);
    component.setPreferredSize(Vector(10, 10, 0, 1));
    component.resetSize();
    component.setPreferredSize(Vector(10, 10, 0, 1));
    EXPECT_FALSE(component.isRearrangeRequired());
}

TEST(Component, FillParentSharesTheRoomByWeightAndCarriesTheFractions)
{
    GUIHarness harness;
    struct Case {
        std::vector<float> weights;
        float gap;
        std::vector<float> widths;
    };
    const std::vector<Case> cases = {
        {{1, 2}, 4, {32, 64}},
        {{1, 1, 1}, 0, {33, 33, 34}},
        {{0, 0}, 4, {100, 100}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.weights.size());
        Container box(*harness.gui);
        box.setPreferredSize(Vector(100, 20, 0, 1));
        auto layout = std::make_unique<ferun::gui::AbsoluteLayout>();
        layout->setGap(Vector(testCase.gap, testCase.gap, 0, 1));
        box.setLayout(std::move(layout));
        std::vector<std::unique_ptr<Component>> children;
        for (float weight : testCase.weights) {
            children.push_back(std::make_unique<Component>(*harness.gui));
            children.back()->setPreferredSize(Vector(Component::fillParent, 10, 0, 1));
            children.back()->setWeights(Vector(weight, 0, 0, 1));
            box.addChild(*children.back());
        }
        harness.gui->addChild(box);
        harness.gui->rearrange();
        std::vector<float> widths;
        for (const auto& child : children) {
            widths.push_back(child->getSize().x);
        }
        EXPECT_EQ(widths, testCase.widths);
        harness.gui->removeChild(box);
    }
}

TEST(Component, WrapContentMarginsAndTheRearrangeRoot)
{
    GUIHarness harness;
    ferun::gui::GUI& gui = *harness.gui;
    // Placed by the program, not by the default flow.
    Container fixed(gui);
    fixed.setLayout(std::make_unique<ferun::gui::AbsoluteLayout>());
    fixed.setPreferredSize(Vector(300, 300, 0, 1));
    Container wrapping(gui);
    wrapping.setLayout(std::make_unique<ferun::gui::AbsoluteLayout>());
    wrapping.setPreferredSize(Vector(Component::wrapContent, Component::wrapContent, 0, 1));
    Container inner(gui);
    inner.setPreferredSize(Vector(Component::wrapContent, 20, 0, 1));
    Component leaf(gui);
    leaf.setPreferredSize(Vector(50, 10, 0, 1));
    inner.addChild(leaf);
    wrapping.addChild(inner);
    fixed.addChild(wrapping);
    gui.addChild(fixed);
    gui.rearrange();
    EXPECT_EQ(inner.getSize().x, 50);
    EXPECT_EQ(wrapping.getSize().x, 50);

    // A WrapContent child with margins 5 and 5 makes its wrapping parent 10 wider.
    inner.setMargin(Vector(5, 2, 0, 1), Vector(5, 2, 0, 1));
    EXPECT_EQ(&leaf.findRearrangeRoot(), &wrapping);
    gui.rearrange();
    EXPECT_EQ(wrapping.getSize().x, 60);
    // Under the absolute layout a child sits its near margin right of and below its place,
    // once its position is computed again (the layout itself moves nothing).
    inner.updatePosition();
    EXPECT_EQ(inner.getPosition().x, 5);
    EXPECT_EQ(inner.getPosition().y, 2);

    // A fixed child of 100 with margins of 5 ends at 90 after the second pass.
    Component fixedChild(gui);
    fixedChild.setPreferredSize(Vector(100, 10, 0, 1));
    fixedChild.setMargin(Vector(5, 0, 0, 1), Vector(5, 0, 0, 1));
    fixed.addChild(fixedChild);
    gui.rearrange();
    EXPECT_EQ(fixedChild.getSize().x, 90);

    // Pushed back inside a parent of width 300, whether the flag comes before the parent's
    // first layout (as a blueprint sets it while it is read, which computes the position at
    // once) or after it.
    for (const bool beforeLayout : {true, false}) {
        SCOPED_TRACE(beforeLayout ? "flag before the first layout" : "flag after the first layout");
        Container freshParent(gui);
        freshParent.setLayout(std::make_unique<ferun::gui::AbsoluteLayout>());
        freshParent.setPreferredSize(Vector(300, 20, 0, 1));
        Component restricted(gui);
        restricted.setPreferredSize(Vector(100, 10, 0, 1));
        restricted.setPreferredPosition(Vector(250, 0, 0, 1));
        freshParent.addChild(restricted);
        if (beforeLayout) {
            restricted.setRestrictedToParent(true);
            restricted.updatePosition();
        }
        gui.addChild(freshParent);
        gui.rearrange();
        if (!beforeLayout) {
            restricted.setRestrictedToParent(true);
        }
        restricted.updatePosition();
        EXPECT_EQ(restricted.getPosition().x, 200);
        EXPECT_EQ(restricted.getPreferredPosition().x, 200);
        EXPECT_EQ(restricted.getPosition().y, 0);
        gui.removeChild(freshParent);
    }
    gui.removeChild(fixed);
}

TEST(Component, OpacityInheritsAndOnlyLowers)
{
    GUIHarness harness;
    Container parent(*harness.gui);
    parent.setOpacity(0.8);
    Component child(*harness.gui);
    parent.addChild(child);
    struct Case {
        double own;
        bool visible;
        double expected;
    };
    for (const Case& testCase : std::vector<Case>{{0.5, true, 0.5}, {0.9, true, 0.8}, {-1, true, 0.8}, {-1, false, 0}}) {
        SCOPED_TRACE(testCase.own);
        child.setOpacity(testCase.own);
        child.setVisible(testCase.visible, false, false);
        EXPECT_NEAR(child.getOpacity(), testCase.expected, 1e-6);
    }
}

TEST(Component, ChildrenOnTopStayLastAndRemovalsOfStrangersOnlyWarn)
{
    GUIHarness harness;
    ferun::gui::GUI& gui = *harness.gui;
    Container box(gui);
    Component onTop(gui);
    Component first(gui);
    Component second(gui);
    onTop.setStayOnTop(true);
    box.addChild(onTop);
    box.addChild(first);
    box.addChild(second);
    EXPECT_EQ(box.getChildren(), (std::vector<Component*>{&first, &second, &onTop}));
    first.bringToFront();
    EXPECT_EQ(box.getChildren(), (std::vector<Component*>{&second, &first, &onTop}));
    first.sendToBack();
    EXPECT_EQ(box.getChildren(), (std::vector<Component*>{&first, &second, &onTop}));

    Container other(gui);
    other.setName("Other");
    first.setName("First");
    other.removeChild(first);
    EXPECT_EQ(first.getParent(), &box);
    // Adding to another container moves it.
    other.addChild(first);
    EXPECT_EQ(box.getChildren(), (std::vector<Component*>{&second, &onTop}));
    EXPECT_EQ(first.getParent(), &other);
    EXPECT_THROW(Container::getClipModeFromName("clipped"), ferun::core::Exception);
}

TEST(Component, BlueprintsExtendInPlaceAndRefuseCycles)
{
    GUIHarness harness;
    ferun::gui::GUI& gui = *harness.gui;
    ferun::test::TempDirectory directory;
    const auto write = [&directory](const std::string& name, const std::string& content) {
        std::ofstream(directory.getPath() / (name + ".xml")) << content;
    };
    write("Base", "<blueprint preferredSize='10 10' margin='1 1' opacity='0.5'/>");
    write("Middle", "<blueprint preferredSize='20 20' extends='Base' opacity='0.25'/>");
    write("Sized", "<blueprint preferredSize='FillParent 40' weights='FillAll' margin='4 2; 8 6' visible='0'/>");
    write("Words", "<blueprint preferredSize='WrapContent FillParent 3' weights='2 FillAll' margin='2.4 1.6'/>");
    write("Tree", "<blueprint><container name='Box' layout='None'><label name='Caption' caption='Hi'/></container>"
                  "</blueprint>");
    write("Loop1", "<blueprint extends='Loop2'/>");
    write("Loop2", "<blueprint extends='Loop3'/>");
    write("Loop3", "<blueprint extends='Loop1'/>");
    write("Bad", "<blueprint preferredSize='10,20'/>");
    write("Word", "<blueprint visible='true'/>");
    write("Unknown", "<blueprint colour='red'/>");
    ferun::core::BlueprintManager& blueprints = gui.getBlueprintManager();
    blueprints.addDirectory(directory.getPath());
    blueprints.loadAll(1);

    Component extended(gui);
    extended.applyBlueprint(blueprints.get("Middle"));
    // Before "extends" overridden by the extended blueprint, after it overriding it.
    EXPECT_TRUE(same(extended.getPreferredSize(), Vector(10, 10, 0, 1)));
    EXPECT_EQ(extended.getOwnOpacity(), 0.25);
    EXPECT_TRUE(same(extended.getNearMargin(), Vector(1, 1, 0, 1)));

    Component sized(gui);
    sized.applyBlueprint(blueprints.get("Sized"));
    EXPECT_TRUE(same(sized.getPreferredSize(), Vector(-1, 40, 0, 1)));
    EXPECT_TRUE(same(sized.getWeights(), Vector(0, 0, 0, 1)));
    EXPECT_TRUE(same(sized.getFarMargin(), Vector(8, 6, 0, 1)));
    EXPECT_FALSE(sized.isVisible());
    Component words(gui);
    words.applyBlueprint(blueprints.get("Words"));
    EXPECT_TRUE(same(words.getPreferredSize(), Vector(-2, -1, 3, 1)));
    EXPECT_TRUE(same(words.getWeights(), Vector(2, 0, 0, 1)));
    // One margin serves both sides, rounded to whole pixels.
    EXPECT_TRUE(same(words.getNearMargin(), Vector(2, 2, 0, 1)));
    EXPECT_TRUE(same(words.getFarMargin(), Vector(2, 2, 0, 1)));

    Container tree(gui);
    tree.setBlueprint(&blueprints.get("Tree"));
    ASSERT_EQ(tree.getChildren().size(), 1u);
    auto* box = dynamic_cast<Container*>(tree.getChildren()[0]);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getName(), "Box");
    ASSERT_EQ(box->getChildren().size(), 1u);
    EXPECT_EQ(box->getChildren()[0]->getName(), "Caption");
    // Building again starts from an empty container.
    blueprints.get("Tree").build(tree);
    EXPECT_EQ(tree.getChildren().size(), 1u);
    tree.setBlueprint(nullptr);

    Component looping(gui);
    try {
        looping.applyBlueprint(blueprints.get("Loop1"));
        ADD_FAILURE() << "a cycle of extensions was accepted";
    } catch (const ferun::core::Exception& exception) {
        EXPECT_NE(std::string(exception.what()).find("Loop2 -> Loop3 -> Loop1 -> Loop2"), std::string::npos)
            << exception.what();
    }
    Component other(gui);
    EXPECT_THROW(other.applyBlueprint(blueprints.get("Bad")), ferun::core::Exception);
    EXPECT_THROW(other.applyBlueprint(blueprints.get("Word")), ferun::core::Exception);
    other.applyBlueprint(blueprints.get("Unknown"));
    const std::vector<std::string> warnings = ferun::test::getWarnings(harness.video.getLog());
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), "Invalid node \"colour\"."), warnings.end());
}

TEST(Component, QueuedDeletionWaitsForTheHideEffect)
{
    GUIHarness harness;
    ferun::gui::GUI& gui = *harness.gui;
    auto fade = std::make_unique<ferun::gui::effect::Effect>("Fade", 0.2);
    ferun::gui::effect::Effect& effect = *gui.getEffectManager().insert("Fade", std::move(fade));
    auto doomed = place(gui, 0, 0, 10, 10);
    Component* watched = doomed.get();
    Recorder record(*watched);
    watched->setHideEffect(&effect);
    watched->setVisible(false, true, true);
    EXPECT_NE(watched->getEffectModel(), nullptr);
    EXPECT_FALSE(watched->isShown());
    gui.addToDeletionQueue(std::move(doomed));
    gui.clearDeletionQueue();
    EXPECT_EQ(gui.getDeletionQueueSize(), 1u);
    EXPECT_EQ(watched->getParent(), &gui);
    // The first step of an effect is always a microsecond.
    gui.update(0.1);
    gui.update(0.1);
    gui.clearDeletionQueue();
    EXPECT_EQ(gui.getDeletionQueueSize(), 1u);
    gui.update(0.15);
    EXPECT_EQ(record.take().back(), "EffectEnded");
    gui.clearDeletionQueue();
    EXPECT_EQ(gui.getDeletionQueueSize(), 0u);
    EXPECT_EQ(gui.getChildren().size(), 2u); // the statistics label and the hint container
    EXPECT_THROW(gui.addToDeletionQueue(nullptr), ferun::core::Exception);
}

TEST(Component, HintsShowAfterTheDelayNextToTheCursor)
{
    GUIHarness harness;
    ferun::gui::GUI& gui = *harness.gui;
    ferun::gui::HintContainer& hints = *gui.getHintContainer();
    hints.setShowDelay(0.5);
    auto target = place(gui, 100, 100, 50, 50);
    Container hint(gui);
    Component content(gui);
    content.setPreferredSize(Vector(40, 12, 0, 1));
    hint.addChild(content);
    target->setHintComponent(&hint);
    harness.moveTo(110, 120);
    EXPECT_EQ(hints.getHintComponent(), &hint);
    EXPECT_FALSE(hints.isVisible());
    gui.update(0.3);
    EXPECT_FALSE(hints.isVisible());
    gui.update(0.3);
    EXPECT_TRUE(hints.isVisible());
    EXPECT_EQ(hints.getPosition().x, 110);
    EXPECT_EQ(hint.getSize().x, 40);
    // Leaving the component hides the hint.
    harness.moveTo(700, 500);
    EXPECT_EQ(hints.getHintComponent(), nullptr);
    EXPECT_FALSE(hints.isVisible());
    // An empty hint is never shown.
    Container empty(gui);
    target->setHintComponent(&empty);
    harness.moveTo(110, 120);
    EXPECT_EQ(hints.getHintComponent(), nullptr);
    target->setHintComponent(nullptr);
}

TEST(Component, TheHintFollowsTheCursorAndIsIgnoredWhileDisabled)
{
    GUIHarness harness;
    ferun::gui::GUI& gui = *harness.gui;
    ferun::gui::HintContainer& hints = *gui.getHintContainer();
    hints.deserializeNode({"displacement", boost::property_tree::ptree("16 20")});
    hints.deserializeNode({"showDelay", boost::property_tree::ptree("0.5")});
    hints.getContent().setMaxSize(Vector(120, 0, 0, 1));
    Container hint(gui);
    Component content(gui);
    content.setPreferredSize(Vector(40, 12, 0, 1));
    hint.addChild(content);
    harness.moveTo(300, 200);
    hints.setHintComponent(&hint);
    // Without a limit of its own the hint wraps within the container's content.
    EXPECT_EQ(hint.getMaxSize(), Vector(120, 0, 0, 1));
    // A wider limit of its own gives way to the content's: laid out wider, the hint would stand
    // below its surface.
    Container wide(gui);
    Component wideContent(gui);
    wideContent.setPreferredSize(Vector(40, 12, 0, 1));
    wide.addChild(wideContent);
    wide.setMaxSize(Vector(360, 0, 0, 1));
    hints.setHintComponent(&wide);
    EXPECT_EQ(wide.getMaxSize(), Vector(120, 0, 0, 1));
    hints.setHintComponent(&hint);
    gui.update(0.3);
    // The same hint again does not start the delay over.
    hints.setHintComponent(&hint);
    gui.update(0.3);
    EXPECT_TRUE(hints.isVisible());
    EXPECT_EQ(hints.getPosition(), Vector(316, 220, 0, 1));
    harness.moveTo(400, 250);
    gui.update(0.01);
    EXPECT_EQ(hints.getPosition(), Vector(416, 270, 0, 1));
    // Near the screen's right and bottom edges (800 x 600) the hint stands left of and above
    // the cursor, on the screen.
    const Vector size = hints.getSize();
    ASSERT_GT(size.x, 0);
    harness.moveTo(790, 590);
    gui.update(0.01);
    EXPECT_EQ(hints.getPosition(), Vector(790 - 16 - size.x, 590 - 20 - size.y, 0, 1));
    harness.moveTo(790, 300);
    gui.update(0.01);
    EXPECT_EQ(hints.getPosition(), Vector(790 - 16 - size.x, 320, 0, 1));
    harness.moveTo(400, 250);
    gui.update(0.01);

    hints.setEnabled(false);
    EXPECT_FALSE(hints.isVisible());
    harness.moveTo(100, 100);
    gui.update(0.01);
    EXPECT_EQ(hints.getPosition(), Vector(416, 270, 0, 1));
    hints.setHintComponent(nullptr);
    EXPECT_EQ(hints.getHintComponent(), &hint);
    hints.setEnabled(true);
    hints.setHintComponent(nullptr);
    EXPECT_EQ(hints.getHintComponent(), nullptr);
}

TEST(Component, ANotifiedPressAndReleasePlayTheirSoundsOnTheInterfaceVolume)
{
    ::setenv("ALSOFT_CONF", "/dev/null", 1);
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    ::setenv("ALSOFT_LOGLEVEL", "0", 1);
    GUIHarness harness;
    ferun::gui::GUI& gui = *harness.gui;
    ferun::audio::Audio audio;
    audio.getMixer().initialize();
    ASSERT_TRUE(audio.getMixer().isOpen());
    audio.getMixer().setVolume(0.5f, "Interface");
    audio.getCachedSoundManager().addDirectory(GUI_DATA_DIRECTORY "/Audio/Sounds/Cached");
    audio.getCachedSoundManager().loadAll(1);
    gui.setAudio(&audio);
    ferun::audio::CachedSound* press = &audio.getCachedSoundManager().get("Interface/Press", false);
    ferun::audio::CachedSound* confirm = &audio.getCachedSoundManager().get("Interface/Confirm", false);

    ferun::test::TempDirectory directory;
    std::ofstream(directory.getPath() / "Sounding.xml")
        << "<blueprint pressedSound='Interface/Press' releasedSound='Interface/Confirm'/>";
    std::ofstream(directory.getPath() / "Quiet.xml") << "<blueprint extends='Sounding' pressedSound=''/>";
    gui.getBlueprintManager().addDirectory(directory.getPath());
    gui.getBlueprintManager().loadAll(1);

    // What plays now: each source's sound and volume, in the mixer's registry order.
    const auto playing = [&audio] {
        std::vector<std::pair<const void*, std::string>> result;
        for (ferun::audio::Source* source : audio.getMixer().getCachedSources()) {
            if (source != nullptr && source->isPlaying()) {
                result.emplace_back(source->getSound(), source->getVolumeName());
            }
        }
        return result;
    };
    using Played = std::vector<std::pair<const void*, std::string>>;

    Component button(gui);
    button.applyBlueprint(gui.getBlueprintManager().get("Sounding"));
    // A press or release the component makes quietly (a state change, not the user) plays nothing.
    button.setPressed(true, false);
    button.setPressed(false, false);
    EXPECT_EQ(playing(), Played());
    button.setPressed(true, true);
    EXPECT_EQ(playing(), (Played{{press, "Interface"}}));
    button.setPressed(false, true);
    EXPECT_EQ(playing(), (Played{{press, "Interface"}, {confirm, "Interface"}}));

    // An empty name clears the sound the extended blueprint set.
    Component quiet(gui);
    quiet.applyBlueprint(gui.getBlueprintManager().get("Quiet"));
    EXPECT_EQ(quiet.getPressedSound(), nullptr);
    EXPECT_EQ(quiet.getReleasedSound(), confirm);
    // Without audio the sounds are nothing to play.
    gui.setAudio(nullptr);
    button.setPressed(true, true);
    EXPECT_EQ(playing().size(), 2u);
    audio.getMixer().stopCachedSources(0.0);
}
