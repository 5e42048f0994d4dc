#pragma once

// Header-only: the test support library does not link the GUI, the GUI tests do.
#include "Ferun/GUI/GUI.h"
#include "Ferun/Input/EventQueue.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Keyboard.h"

#include "Support/VideoHarness.h"

#include <memory>

namespace ferun::test {

// A GUI root on a video system without a window: the tree, input and layout run as in the
// game, events are pushed into the queue the way the display's callbacks push them.
class GUIHarness {
public:
    // With options that open a window, the display's clipboard and cursor are real.
    explicit GUIHarness(core::Vector size = {800, 600}, VideoHarness::Options options = VideoHarness::withoutWindow())
        : video(std::move(options)), gui(std::make_unique<gui::GUI>(video.getCore(), video.getVideo()))
    {
        gui->initialize();
        gui->setPreferredSize(size);
        gui->rearrange();
    }

    ~GUIHarness() { gui.reset(); }

    // Pushes the event and dispatches everything queued, as one frame's input step does.
    void send(input::Event event, std::int32_t mods = 0)
    {
        video.getInput().getKeyboard().setMods(mods);
        video.getInput().getEventQueue().push(event);
        while (video.getInput().getEventQueue().next()) {
            gui->processInput();
        }
    }

    void moveTo(float x, float y)
    {
        input::Event event;
        event.type = input::Event::CursorMoved;
        event.position = core::Vector(x, y, 0, 1);
        send(event);
    }

    void button(std::int32_t type, std::int32_t button = 0)
    {
        input::Event event;
        event.type = type;
        event.button = button;
        send(event);
    }

    void key(std::int32_t type, std::int32_t key, std::int32_t mods = 0)
    {
        input::Event event;
        event.type = type;
        event.key = key;
        send(event, mods);
    }

    VideoHarness video;
    std::unique_ptr<gui::GUI> gui;
};

} // namespace ferun::test
