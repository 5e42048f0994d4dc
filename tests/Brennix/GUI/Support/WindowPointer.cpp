#include "Brennix/GUI/Support/WindowPointer.h"

#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Ferun/Input/EventQueue.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Mouse.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/Video.h"

#include "Brennix/GUI/Support/GUIGame.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace brennix::test {

WindowPointer::WindowPointer(const GUIGame& game, std::function<void()> frame)
    : game(game), frame(std::move(frame)), pointer(game.getDisplay().getName())
{
    glfwGetWindowPos(game.getApplication().getVideo()->getDisplay().getWindow(), &windowX, &windowY);
}

void WindowPointer::inputFrame()
{
    Application& application = game.getApplication();
    application.getVideo()->getDisplay().pollEvents();
    ferun::input::EventQueue& events = application.getInput()->getEventQueue();
    while (events.next()) {
        received.push_back(events.getEvent());
        game.getGUI().processInput();
    }
    frame();
}

bool WindowPointer::inputFrameUntil(const std::function<bool()>& done, double limitSeconds)
{
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
        if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(limitSeconds)) {
            return false;
        }
        inputFrame();
    }
    return true;
}

bool WindowPointer::pointAt(const ferun::core::Vector& at)
{
    received.clear();
    pointer.moveTo(windowX + static_cast<int>(at.x), windowY + static_cast<int>(at.y));
    const ferun::input::Mouse& mouse = game.getApplication().getInput()->getMouse();
    return inputFrameUntil(
        [&] {
            const ferun::core::Vector& raw = mouse.getRawPosition();
            return std::lround(raw.x) == std::lround(at.x) && std::lround(raw.y) == std::lround(at.y);
        },
        60);
}

bool WindowPointer::hasReceived(std::int32_t type, std::int32_t button) const
{
    return std::any_of(received.begin(), received.end(), [&](const ferun::input::Event& event) {
        return event.type == type && (button < 0 || event.button == button);
    });
}

bool WindowPointer::pressButton(unsigned int xButton, std::int32_t button)
{
    received.clear();
    pointer.press(xButton);
    return inputFrameUntil([&] { return hasReceived(ferun::input::Event::ButtonPressed, button); }, 60);
}

bool WindowPointer::releaseButton(unsigned int xButton, std::int32_t button)
{
    received.clear();
    pointer.release(xButton);
    return inputFrameUntil([&] { return hasReceived(ferun::input::Event::ButtonReleased, button); }, 60);
}

bool WindowPointer::click(unsigned int xButton, std::int32_t button)
{
    const bool pressed = pressButton(xButton, button);
    // Released even when the press was not seen, so the server's button is never left down.
    return releaseButton(xButton, button) && pressed;
}

bool WindowPointer::press(const ferun::gui::Component& component)
{
    return pointAt(game.centreOf(component)) && click(1, 0);
}

bool WindowPointer::scroll(int notches)
{
    // The server's fourth and fifth buttons are the wheel's notches up and down.
    const unsigned int xButton = notches > 0 ? 5 : 4;
    for (int notch = 0; notch < std::abs(notches); ++notch) {
        received.clear();
        pointer.press(xButton);
        pointer.release(xButton);
        if (!inputFrameUntil([&] { return hasReceived(ferun::input::Event::Scrolled, -1); }, 60)) {
            return false;
        }
    }
    return true;
}

} // namespace brennix::test
