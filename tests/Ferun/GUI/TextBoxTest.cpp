#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/GUI/Component.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/TextBox.h"

#include "Support/GUIHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ferun::core::Vector;
using ferun::gui::TextBox;
using ferun::input::Event;

namespace {

struct TextBoxRecorder : ferun::gui::TextBoxListener {
    void onMessage(const ferun::gui::TextBoxEditedMessage&) override { log.push_back("Edited"); }
    void onMessage(const ferun::gui::TextBoxEditConfirmedMessage&) override { log.push_back("Confirmed"); }
    void onMessage(const ferun::gui::TextBoxEditEndedMessage&) override { log.push_back("Ended"); }
    void onMessage(const ferun::gui::TextBoxEditStartedMessage&) override { log.push_back("Started"); }
    std::vector<std::string> take()
    {
        std::vector<std::string> taken = std::move(log);
        log.clear();
        return taken;
    }
    std::vector<std::string> log;
};

// A text box at (10, 10) under the root, listened to.
struct TextBoxFixture : ferun::test::GUIHarness {
    explicit TextBoxFixture(ferun::test::VideoHarness::Options options = ferun::test::VideoHarness::withoutWindow())
        : GUIHarness({800, 600}, std::move(options)), box(nullptr)
    {
        video.getCore().getColorManager().setFromDirectory(GUI_DATA_DIRECTORY "/Core/Colors");
        gui->getBlueprintManager().addDirectory(GUI_DATA_DIRECTORY "/GUI/Blueprints");
        gui->getBlueprintManager().loadAll(1);
        box = std::make_unique<TextBox>(*gui);
        box->setPreferredPosition(Vector(10, 10, 0, 1));
        box->getTextBoxListeners().add(recorder);
        gui->addChild(*box);
        gui->rearrange();
    }
    ~TextBoxFixture() { box->removeFromParent(); }

    void type(const std::u32string& characters, std::int32_t mods = 0)
    {
        for (const char32_t character : characters) {
            Event event;
            event.type = Event::Character;
            event.character = static_cast<std::int32_t>(character);
            send(event, mods);
        }
    }
    void press(std::int32_t key, std::int32_t mods = 0) { this->key(Event::KeyPressed, key, mods); }
    std::string shown() const { return box->getLabel()->getCaption().toUTF8(); }

    std::unique_ptr<TextBox> box;
    TextBoxRecorder recorder;
};

} // namespace

TEST(TextBox, TypingErasingAndTheFourMessagesInOrder)
{
    TextBoxFixture fixture;
    TextBox& box = *fixture.box;
    // A press on the box starts editing; the caret sits at the end.
    fixture.moveTo(15, 15);
    fixture.button(Event::ButtonPressed);
    fixture.button(Event::ButtonReleased);
    ASSERT_TRUE(box.isEditing());
    fixture.type(U"a<b>");
    EXPECT_EQ(fixture.shown(), "a<b>|");
    EXPECT_EQ(box.getText(), "a<b>");
    // Arrow keys and Delete are taken and change nothing; Control alone drops a character,
    // Control with Shift does not.
    fixture.press(262);
    fixture.press(261);
    fixture.type(U"x", 2);
    fixture.type(U"y", 3);
    fixture.press(259);
    EXPECT_EQ(box.getText(), "a<b>");
    fixture.press(257);
    EXPECT_EQ(fixture.recorder.take(), (std::vector<std::string>{"Started", "Edited", "Edited", "Edited", "Edited",
                                                                 "Edited", "Edited", "Ended", "Confirmed"}));
    EXPECT_EQ(fixture.shown(), "a<b>");

    // Escape ends without confirming and keeps what was typed; Backspace on nothing is quiet.
    box.setText("");
    box.startEdit();
    fixture.press(259);
    fixture.type(U"q");
    fixture.press(256);
    EXPECT_EQ(box.getText(), "q");
    EXPECT_EQ(fixture.recorder.take(), (std::vector<std::string>{"Started", "Edited", "Ended"}));

    // A press elsewhere ends editing and still reaches what is under the cursor.
    box.startEdit();
    fixture.moveTo(500, 500);
    fixture.button(Event::ButtonPressed);
    EXPECT_FALSE(box.isEditing());
}

TEST(TextBox, LengthLimitMaskingAndDisabling)
{
    TextBoxFixture fixture;
    TextBox& box = *fixture.box;
    box.setMaxLength(3);
    box.setText("abcdef");
    EXPECT_EQ(box.getText(), "abc");
    box.startEdit();
    fixture.type(U"d");
    EXPECT_EQ(box.getText(), "abc");
    box.setMasked(true);
    box.updateCaption();
    EXPECT_EQ(fixture.shown(), "***|");
    box.endEdit();
    EXPECT_EQ(fixture.shown(), "***");
    box.setMaxLength(0);
    box.setText("z");
    EXPECT_EQ(box.getText(), "");

    box.setEnabled(false);
    fixture.moveTo(15, 15);
    fixture.button(Event::ButtonPressed);
    EXPECT_FALSE(box.isEditing());
    box.startEdit();
    EXPECT_TRUE(box.isEditing());
    EXPECT_FALSE(box.getLabel()->isParse());
}

TEST(TextBox, PastesTheDisplaysClipboardAsText)
{
    // The clipboard belongs to the window.
    TextBoxFixture fixture{ferun::test::VideoHarness::Options{}};
    TextBox& box = *fixture.box;
    fixture.video.getDisplay().setClipboardString("<b>\u00E9");
    box.setText("a");
    box.startEdit();
    fixture.recorder.take();
    fixture.press(86, 2);
    EXPECT_EQ(box.getText(), "a<b>\u00E9");
    EXPECT_EQ(fixture.shown(), "a<b>\u00E9|");
    EXPECT_EQ(fixture.recorder.take(), (std::vector<std::string>{"Edited"}));
    // Without Control the key is no paste.
    fixture.press(86);
    EXPECT_EQ(box.getText(), "a<b>\u00E9");
    EXPECT_EQ(fixture.video.getValidationReports(), std::vector<std::string>());
}

// While the box is being edited the keys are its own: a key bound to another component's
// control, one that was offered every event before the box, types into the box instead of
// pressing that component (editing brings the box and every panel around it to the front);
// once editing ends the key presses it again.
TEST(TextBox, KeysGoToTheBoxBeingEditedBeforeAnyControl)
{
    TextBoxFixture fixture;
    fixture.video.getCore().getConfiguration().set("Controls/QuickSave", "Q");
    // The box sits in a panel of its own, and the other component is a later child of the root.
    ferun::gui::Container holder(*fixture.gui);
    holder.setPreferredSize(Vector(200, 60, 0, 1));
    fixture.box->removeFromParent();
    holder.addChild(*fixture.box);
    fixture.gui->addChild(holder);
    ferun::gui::Component other(*fixture.gui);
    other.setPreferredPosition(Vector(300, 300, 0, 1));
    other.setPreferredSize(Vector(20, 20, 0, 1));
    other.setControl(&fixture.video.getInput().getControlManager().addControl("Controls/QuickSave", false));
    fixture.gui->addChild(other);
    fixture.gui->rearrange();

    fixture.box->startEdit();
    fixture.press(81);
    fixture.type(U"q");
    EXPECT_FALSE(other.isPressed());
    EXPECT_EQ(fixture.box->getText(), "q");

    fixture.press(257);
    EXPECT_FALSE(fixture.box->isEditing());
    fixture.press(81);
    EXPECT_TRUE(other.isPressed());
    other.removeFromParent();
    fixture.box->removeFromParent();
    holder.removeFromParent();
    fixture.gui->addChild(*fixture.box);
}
