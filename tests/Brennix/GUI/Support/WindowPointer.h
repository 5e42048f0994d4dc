#pragma once

#include "Ferun/Core/Vector.h"
#include "Ferun/Input/Event.h"

#include "Support/FakePointer.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace ferun::gui {
class Component;
}

namespace brennix::test {

class GUIGame;

// A player's mouse over the started game's window: the X server's pointer moved, pressed and
// wheeled through its test extension, and the window's events taken a frame at a time as the
// main loop takes them. Positions are the window's pixels.
class WindowPointer {
public:
    // The frame runs after each input step: the GUI's update and whatever the suite lays out.
    WindowPointer(const GUIGame& game, std::function<void()> frame);
    WindowPointer(const WindowPointer&) = delete;
    WindowPointer& operator=(const WindowPointer&) = delete;

    // False when the display's test extension could not be opened.
    bool isReady() const { return pointer.isReady(); }

    // One input step and one frame; the events taken are kept.
    void inputFrame();
    bool inputFrameUntil(const std::function<bool()>& done, double limitSeconds);

    // Onto the point, until the window has seen the pointer there.
    bool pointAt(const ferun::core::Vector& at);
    // X numbers the buttons from 1 (left) and 3 (right), the engine from 0 and 1: a press, a
    // release or both, each until the window has taken it.
    bool pressButton(unsigned int xButton, std::int32_t button);
    bool releaseButton(unsigned int xButton, std::int32_t button);
    bool click(unsigned int xButton, std::int32_t button);
    // A left click in the middle of the component.
    bool press(const ferun::gui::Component& component);
    // Notches of the wheel, down for a positive count, each until the window has taken it.
    bool scroll(int notches);

    const std::vector<ferun::input::Event>& getReceived() const { return received; }
    void clearReceived() { received.clear(); }

private:
    bool hasReceived(std::int32_t type, std::int32_t button) const;

    const GUIGame& game;
    std::function<void()> frame;
    ferun::test::FakePointer pointer;
    std::vector<ferun::input::Event> received;
    int windowX = 0;
    int windowY = 0;
};

} // namespace brennix::test
