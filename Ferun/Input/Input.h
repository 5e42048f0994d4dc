#pragma once

#include <memory>

namespace ferun::core {
class Core;
}

namespace ferun::input {

class ControlManager;
class EventQueue;
class Keyboard;
class Mouse;

// The input devices: the named controls, the queue of the window's events, the keyboard and
// the mouse.
class Input {
public:
    explicit Input(ferun::core::Core& core);
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    // Mouse, keyboard, the event queue, then the controls.
    ~Input();

    ferun::core::Core& getCore() const { return core; }
    ControlManager& getControlManager() const { return *controlManager; }
    EventQueue& getEventQueue() const { return *eventQueue; }
    Keyboard& getKeyboard() const { return *keyboard; }
    Mouse& getMouse() const { return *mouse; }

private:
    ferun::core::Core& core;
    std::unique_ptr<ControlManager> controlManager;
    std::unique_ptr<EventQueue> eventQueue;
    std::unique_ptr<Keyboard> keyboard;
    std::unique_ptr<Mouse> mouse;
};

} // namespace ferun::input
