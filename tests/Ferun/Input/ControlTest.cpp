#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Project.h"
#include "Ferun/Input/Binding.h"
#include "Ferun/Input/Control.h"
#include "Ferun/Input/ControlManager.h"
#include "Ferun/Input/EventQueue.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Keyboard.h"
#include "Ferun/Input/Mouse.h"

#include "Support/TestCore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using ferun::input::Binding;
using ferun::input::Control;
using ferun::input::Event;
using ferun::input::Keyboard;

namespace {

struct Fixture {
    Fixture() : input(core.get()) {}

    ferun::core::Configuration& configuration() { return core.get().getConfiguration(); }

    // Makes the event current, as the main loop's drain does.
    void dispatch(std::int32_t type, std::int32_t key, std::int32_t button, std::int32_t mods)
    {
        Event event;
        event.type = type;
        event.key = key;
        event.button = button;
        input.getKeyboard().setMods(mods);
        input.getEventQueue().push(event);
        ASSERT_TRUE(input.getEventQueue().next());
    }

    Control& control(const std::string& name, const std::string& value, bool shareable = false)
    {
        configuration().set(name, value);
        return input.getControlManager().addControl(name, shareable);
    }

    ferun::test::TestCore core;
    ferun::input::Input input;
};

std::string messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ferun::core::Exception& exception) {
        return exception.what();
    }
    return {};
}

} // namespace

TEST(Control, NamesAreExactAndUnknownOnesThrow)
{
    Fixture fixture;
    Keyboard& keyboard = fixture.input.getKeyboard();
    ferun::input::Mouse& mouse = fixture.input.getMouse();
    EXPECT_EQ(keyboard.getKey("Space"), 32);
    EXPECT_EQ(keyboard.getKey("\\"), 92);
    EXPECT_EQ(keyboard.getKey("F25"), 314);
    EXPECT_EQ(keyboard.getKey("KPEqual"), 336);
    EXPECT_EQ(keyboard.getKey("Menu"), 348);
    EXPECT_EQ(keyboard.getKeyName(65), "A");
    EXPECT_EQ(keyboard.getKeyName(96), "`");
    EXPECT_EQ(mouse.getButton("Left"), 0);
    EXPECT_EQ(mouse.getButtonName(7), "8");
    EXPECT_EQ(keyboard.getMod("Alt"), Keyboard::alt);
    EXPECT_NE(messageOf([&] { keyboard.getKeyName(-1); }).find("Invalid key \"-1\"."), std::string::npos);
    EXPECT_NE(messageOf([&] { keyboard.getKeyName(281); }).find("Invalid key \"281\"."), std::string::npos);
    EXPECT_NE(messageOf([&] { keyboard.getKey("control"); }).find("Invalid key name \"control\"."),
              std::string::npos);
    EXPECT_NE(messageOf([&] { keyboard.getMod("Ctrl"); }).find("Invalid mod name \"Ctrl\"."), std::string::npos);
    EXPECT_NE(messageOf([&] { mouse.getButton("left"); }).find("Invalid button name \"left\"."), std::string::npos);
}

TEST(Control, BindingsAreReadAndWrittenBackInTheFixedModifierOrder)
{
    Fixture fixture;
    struct Case {
        const char* value;
        std::vector<std::vector<std::int32_t>> bindings; // button, key, mods
        const char* saved;
    };
    const std::vector<Case> cases = {
        {"Enter KPEnter Space", {{-1, 257, 0}, {-1, 335, 0}, {-1, 32, 0}}, "Enter KPEnter Space"},
        {"Shift+Alt+PrintScreen Shift+Control+Alt+P", {{-1, 283, 5}, {-1, 80, 7}},
         "Alt+Shift+PrintScreen Alt+Control+Shift+P"},
        {"Control+MouseLeft", {{0, -1, 2}}, "Control+MouseLeft"},
        {"", {}, ""},
        {"Space ", {{-1, 32, 0}}, "Space"},
        // Two blanks in a hand-edited value: the empty part is skipped, not bound to everything.
        {"A  B", {{-1, 65, 0}, {-1, 66, 0}}, "A B"},
        {"Super+Mouse8", {{7, -1, 8}}, "Super+Mouse8"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.value);
        Control& control = fixture.control("Controls/Test", testCase.value);
        std::vector<std::vector<std::int32_t>> read;
        for (const Binding& binding : control.getBindings()) {
            read.push_back({binding.getButton(), binding.getKey(), binding.getMods()});
        }
        EXPECT_EQ(read, testCase.bindings);
        fixture.configuration().set("Controls/Test", "junk");
        control.save();
        EXPECT_EQ(fixture.configuration().get("Controls/Test"), testCase.saved);
    }
    for (const char* bad : {"Mouse", "Control+", "Ctrl+A", "MouseLeftish", "a"}) {
        SCOPED_TRACE(bad);
        fixture.configuration().set("Controls/Bad", bad);
        EXPECT_THROW(fixture.input.getControlManager().addControl("Controls/Bad", false), ferun::core::Exception);
    }
}

TEST(Control, FiresOnlyOnItsInputWithExactlyItsModifiers)
{
    Fixture fixture;
    Control& chat = fixture.control("Controls/Chat", "Enter Control+MouseLeft Super+A");
    struct Case {
        std::int32_t type, key, button, mods;
        bool pressed, released;
    };
    const std::vector<Case> cases = {
        {Event::KeyPressed, 257, -1, 0, true, false},
        {Event::KeyPressed, 257, -1, Keyboard::shift, false, false},
        {Event::KeyRepeated, 257, -1, 0, false, false},
        {Event::KeyReleased, 257, -1, 0, false, true},
        {Event::ButtonPressed, -1, 0, Keyboard::control, true, false},
        {Event::ButtonPressed, -1, 0, Keyboard::control | Keyboard::shift, false, false},
        {Event::ButtonReleased, -1, 0, Keyboard::control, false, true},
        {Event::ButtonPressed, -1, 1, Keyboard::control, false, false},
        // The keyboard never reports Super: such a binding never fires from real input.
        {Event::KeyPressed, 65, -1, 0, false, false},
        {Event::CursorMoved, -1, -1, 0, false, false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(std::to_string(testCase.type) + " " + std::to_string(testCase.key) + " " +
                     std::to_string(testCase.button) + " " + std::to_string(testCase.mods));
        fixture.dispatch(testCase.type, testCase.key, testCase.button, testCase.mods);
        EXPECT_EQ(chat.isPressed(), testCase.pressed);
        EXPECT_EQ(chat.isReleased(), testCase.released);
    }
}

TEST(Control, DisplayNamesComeFromTheLanguage)
{
    Fixture fixture;
    ferun::core::Language& language = fixture.core.get().getLanguage();
    language.set("Controls/Control", "Ctrl");
    language.set("Controls/MouseLeft", "Left click");
    language.set("Controls/F5", "F5");
    Control& control = fixture.control("Controls/Test", "Control+MouseLeft F5");
    EXPECT_EQ(control.getBindingName(0), "Ctrl + Left click");
    EXPECT_EQ(control.getBindingName(1), "F5");
    EXPECT_EQ(control.getBindingName(2), "");
}

TEST(Control, TakingABindingSparesShareableControlsAndTakesOne)
{
    Fixture fixture;
    Control& ok = fixture.control("Controls/OK", "Enter KPEnter Space", true);
    Control& chat = fixture.control("Controls/Chat", "Enter KPEnter");
    Control& next = fixture.control("Controls/NextTask", "Space Enter");
    ferun::input::ControlManager& controls = fixture.input.getControlManager();

    fixture.dispatch(Event::KeyPressed, 257, -1, 0);
    EXPECT_EQ(controls.takeBinding(), &chat);
    EXPECT_EQ(chat.getBindings().size(), 1u);
    EXPECT_EQ(controls.takeBinding(), &next);
    EXPECT_EQ(controls.takeBinding(), nullptr);
    EXPECT_EQ(ok.getBindings().size(), 3u);
    // The same key with Shift held is another input.
    fixture.dispatch(Event::KeyPressed, 335, -1, Keyboard::shift);
    EXPECT_EQ(controls.takeBinding(), nullptr);

    // A binding is taken from an event with a key or a button only.
    Binding binding(fixture.input, "F5");
    fixture.dispatch(Event::CursorMoved, -1, -1, 0);
    EXPECT_FALSE(binding.setFromEvent());
    EXPECT_EQ(binding.toString(), "F5");
    fixture.dispatch(Event::ButtonPressed, -1, 2, Keyboard::alt);
    EXPECT_TRUE(binding.setFromEvent());
    EXPECT_EQ(binding.toString(), "Alt+MouseMiddle");
}

TEST(Control, SavedBindingsReachTheConfigurationFile)
{
    Fixture fixture;
    ferun::core::Configuration& configuration = fixture.configuration();
    configuration.setDirectory(fixture.core.get().getProject().getUserDataPath() / "Configuration");
    configuration.setFileName("Brennix.xml");
    Control& control = fixture.control("Controls/QuickSave", "F5");
    control.getBindings().emplace_back(fixture.input, "Control+Alt+S");
    control.save();
    configuration.save();
    std::ifstream file(configuration.getPath());
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("F5 Alt+Control+S"), std::string::npos);
}
