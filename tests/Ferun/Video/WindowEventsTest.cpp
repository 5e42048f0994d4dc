#include "Ferun/Input/EventQueue.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Keyboard.h"
#include "Ferun/Input/Mouse.h"
#include "Ferun/Video/Display.h"

#include "Support/ExceptionChain.h"
#include "Support/ScriptedWindowSystem.h"
#include "Support/VideoHarness.h"

#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

using ferun::input::Event;
using ferun::input::Keyboard;
using ferun::test::ScriptedWindowSystem;
using ferun::test::VideoHarness;
using ferun::video::Display;

namespace {

struct Fixture {
    explicit Fixture(Display::Mode mode = Display::windowed, Display::Resolution resolution = {320, 240})
        : script(std::make_shared<ScriptedWindowSystem::Script>()), harness(makeOptions(script, mode, resolution))
    {
    }

    static VideoHarness::Options makeOptions(const std::shared_ptr<ScriptedWindowSystem::Script>& script,
                                             Display::Mode mode, Display::Resolution resolution)
    {
        VideoHarness::Options options;
        options.validation = false;
        options.mode = mode;
        options.resolution = resolution;
        options.windowSystem = std::make_unique<ScriptedWindowSystem>(script);
        return options;
    }

    // Every queued event, drained.
    std::vector<Event> drain()
    {
        std::vector<Event> events;
        ferun::input::EventQueue& queue = harness.getInput().getEventQueue();
        while (queue.next()) {
            events.push_back(queue.getEvent());
        }
        return events;
    }

    GLFWwindow* window() const { return harness.getDisplay().getWindow(); }
    Keyboard& keyboard() const { return harness.getInput().getKeyboard(); }

    std::shared_ptr<ScriptedWindowSystem::Script> script;
    VideoHarness harness;
};

} // namespace

TEST(WindowEvents, KeysCarryTheModifiersOfTheKeysHeldNow)
{
    Fixture fixture;
    GLFWwindow* window = fixture.window();
    fixture.keyboard().setMods(Keyboard::shift | Keyboard::alt);

    // A key the window system cannot name: nothing, and the modifiers stay.
    Display::onKey(window, -1, 0, GLFW_PRESS, 0);
    EXPECT_EQ(fixture.keyboard().getMods(), Keyboard::shift | Keyboard::alt);

    // Control down, A down, Control up within one poll: the keyboard's modifiers are 0 once
    // the poll is over, but each event keeps those of its own moment.
    fixture.script->keysDown = {GLFW_KEY_RIGHT_CONTROL};
    Display::onKey(window, GLFW_KEY_RIGHT_CONTROL, 0, GLFW_PRESS, GLFW_MOD_CONTROL);
    EXPECT_EQ(fixture.keyboard().getMods(), Keyboard::control);
    Display::onKey(window, GLFW_KEY_A, 0, GLFW_PRESS, GLFW_MOD_CONTROL);
    fixture.script->keysDown = {};
    Display::onKey(window, GLFW_KEY_RIGHT_CONTROL, 0, GLFW_RELEASE, GLFW_MOD_CONTROL);
    EXPECT_EQ(fixture.keyboard().getMods(), 0);

    // Every modifier pair, either side; Super is never set.
    fixture.script->keysDown = {GLFW_KEY_LEFT_SHIFT, GLFW_KEY_LEFT_ALT, GLFW_KEY_RIGHT_SHIFT, GLFW_KEY_LEFT_SUPER};
    Display::onKey(window, GLFW_KEY_B, 0, GLFW_REPEAT, GLFW_MOD_SUPER);
    EXPECT_EQ(fixture.keyboard().getMods(), Keyboard::shift | Keyboard::alt);
    Display::onKey(window, GLFW_KEY_C, 0, 7, 0);

    // While each event is current, the keyboard holds the modifiers it came with: Control+A
    // reads as Control+A however late the frame drains it.
    std::vector<Event> events;
    std::vector<std::int32_t> modsWhileCurrent;
    ferun::input::EventQueue& queue = fixture.harness.getInput().getEventQueue();
    while (queue.next()) {
        events.push_back(queue.getEvent());
        modsWhileCurrent.push_back(fixture.keyboard().getMods());
    }
    struct Expected {
        std::int32_t type;
        std::int32_t key;
        std::int32_t mods;
    };
    const Expected expected[] = {{Event::KeyPressed, GLFW_KEY_RIGHT_CONTROL, Keyboard::control},
                                 {Event::KeyPressed, GLFW_KEY_A, Keyboard::control},
                                 {Event::KeyReleased, GLFW_KEY_RIGHT_CONTROL, 0},
                                 {Event::KeyRepeated, GLFW_KEY_B, Keyboard::shift | Keyboard::alt},
                                 {Event::None, GLFW_KEY_C, Keyboard::shift | Keyboard::alt}};
    ASSERT_EQ(events.size(), std::size(expected));
    for (std::size_t index = 0; index < events.size(); ++index) {
        EXPECT_EQ(events[index].type, expected[index].type) << index;
        EXPECT_EQ(events[index].key, expected[index].key) << index;
        EXPECT_EQ(events[index].mods, expected[index].mods) << index;
        EXPECT_EQ(modsWhileCurrent[index], expected[index].mods) << index;
        EXPECT_EQ(events[index].button, -1);
        EXPECT_EQ(events[index].character, 0);
    }
}

TEST(WindowEvents, OneRecordPerCallbackAndACursorRecordBeforeAClickElsewhereAndAtTheEndOfAPoll)
{
    // Full screen on the 1280 x 1024 desktop with half of it as viewport.
    Fixture fixture(Display::fullScreen, {640, 512});
    GLFWwindow* window = fixture.window();
    fixture.script->cursor = std::make_pair(100.0, 50.0);
    // Control is held from an earlier poll: a click now is a Control+click.
    fixture.keyboard().setMods(Keyboard::control);

    Display::onCharacter(window, 0x1F600);
    Display::onMouseButton(window, GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
    Display::onMouseButton(window, GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, 0);
    Display::onMouseButton(window, 7, 5, 0);
    Display::onScroll(window, -1.5, 2.0);
    Display::onClose(window);
    fixture.harness.getDisplay().pollEvents();

    std::vector<Event> events = fixture.drain();
    ASSERT_EQ(events.size(), 8u);
    EXPECT_EQ(events[0].type, Event::Character);
    EXPECT_EQ(events[0].character, 0x1F600);
    // The cursor stands where no record put it yet: its record comes before the click, in
    // viewport pixels; the other buttons and the wheel find it there already.
    EXPECT_EQ(events[1].type, Event::CursorMoved);
    EXPECT_EQ(events[1].position.x, 50.0f);
    EXPECT_EQ(events[1].position.y, 25.0f);
    EXPECT_EQ(events[2].type, Event::ButtonPressed);
    EXPECT_EQ(events[2].button, GLFW_MOUSE_BUTTON_RIGHT);
    EXPECT_EQ(events[2].mods, Keyboard::control);
    EXPECT_EQ(events[3].type, Event::ButtonReleased);
    // Any action but a press is a release.
    EXPECT_EQ(events[4].type, Event::ButtonReleased);
    EXPECT_EQ(events[4].button, 7);
    EXPECT_EQ(events[5].type, Event::Scrolled);
    EXPECT_EQ(events[5].scroll.x, -1.5f);
    EXPECT_EQ(events[5].scroll.y, 2.0f);
    EXPECT_EQ(events[5].position.x, 0.0f);
    EXPECT_EQ(events[6].type, Event::Closed);
    // The poll ends with the cursor's record.
    EXPECT_EQ(events[7].type, Event::CursorMoved);
    EXPECT_EQ(events[7].position.x, 50.0f);
    EXPECT_FALSE(fixture.harness.getInput().getEventQueue().isClosed());

    // A poll without activity still gives exactly the cursor record.
    fixture.harness.getDisplay().pollEvents();
    events = fixture.drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, Event::CursorMoved);

    // The pointer moves, clicks and moves on within one poll (a slow frame): the window system
    // answers with where the pointer is now, past the click, while the motions come in order;
    // the click is where the pointer went before it, not where the last poll left it nor where
    // it went on to.
    fixture.script->cursor = std::make_pair(310.0, 210.0);
    Display::onCursorPosition(window, 300.0, 200.0);
    Display::onMouseButton(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    Display::onCursorPosition(window, 310.0, 210.0);
    fixture.harness.getDisplay().pollEvents();
    ferun::input::EventQueue& queue = fixture.harness.getInput().getEventQueue();
    bool pressed = false;
    while (queue.next()) {
        if (queue.getEvent().type == Event::ButtonPressed) {
            pressed = true;
            EXPECT_EQ(fixture.harness.getInput().getMouse().getCursorPosition().x, 150.0f);
            EXPECT_EQ(fixture.harness.getInput().getMouse().getCursorPosition().y, 100.0f);
        }
    }
    EXPECT_TRUE(pressed);
    EXPECT_EQ(fixture.harness.getInput().getMouse().getCursorPosition().x, 155.0f);
}

// A slow frame polls late: the pointer went to a place, clicked there and went on before the poll.
// Once the window system reports the moves, each click finds the cursor where its moves left it,
// not where the pointer stands when the frame gets to it.
TEST(WindowEvents, AClickOfALatePollIsWhereThePointerWasWhenItClicked)
{
    Fixture fixture(Display::fullScreen, {640, 512});
    GLFWwindow* window = fixture.window();
    fixture.script->cursor = std::make_pair(310.0, 210.0);
    Display::onCursorPosition(window, 300.0, 200.0);
    Display::onMouseButton(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    Display::onMouseButton(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    Display::onCursorPosition(window, 310.0, 210.0);
    Display::onMouseButton(window, GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
    // A report of the place the cursor already has queues nothing.
    Display::onCursorPosition(window, 310.0, 210.0);
    Display::onScroll(window, 0.0, 1.0);
    fixture.harness.getDisplay().pollEvents();
    ferun::input::EventQueue& queue = fixture.harness.getInput().getEventQueue();
    std::vector<std::pair<std::int32_t, ferun::core::Vector>> places;
    std::size_t moves = 0;
    while (queue.next()) {
        const Event& event = queue.getEvent();
        moves += event.type == Event::CursorMoved ? 1 : 0;
        if (event.type == Event::ButtonPressed || event.type == Event::ButtonReleased || event.type == Event::Scrolled) {
            places.emplace_back(event.type, fixture.harness.getInput().getMouse().getCursorPosition());
        }
    }
    // In viewport pixels: half the window's.
    const std::pair<std::int32_t, float> expected[] = {
        {Event::ButtonPressed, 150.0f}, {Event::ButtonReleased, 150.0f}, {Event::ButtonPressed, 155.0f},
        {Event::Scrolled, 155.0f}};
    ASSERT_EQ(places.size(), std::size(expected));
    for (std::size_t index = 0; index < places.size(); ++index) {
        EXPECT_EQ(places[index].first, expected[index].first) << index;
        EXPECT_EQ(places[index].second.x, expected[index].second) << index;
        EXPECT_EQ(places[index].second.y, expected[index].second - 50.0f) << index;
    }
    // The two moves, then the poll's own record at its end.
    EXPECT_EQ(moves, 3u);
}

TEST(WindowEvents, PollingWithoutAWindowIsRefused)
{
    VideoHarness harness(VideoHarness::withoutWindow());
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] { harness.getDisplay().pollEvents(); }),
                                      ": Assertion \"window\" failed."));
}
