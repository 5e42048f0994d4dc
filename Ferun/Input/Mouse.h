#pragma once

#include "Ferun/Core/Vector.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace ferun::input {

class EventQueue;

// The mouse's side of the input system: the names of the buttons used in key bindings, where
// the cursor is, in display pixels and in GUI units, how far the last cursor event moved it,
// and questions about the event being dispatched.
class Mouse {
public:
    explicit Mouse(EventQueue& events);
    Mouse(const Mouse&) = delete;
    Mouse& operator=(const Mouse&) = delete;

    // Exact, case-sensitive lookups; an unknown name or code throws.
    std::int32_t getButton(const std::string& name) const;
    const std::string& getButtonName(std::int32_t button) const;

    std::int32_t getEventButton() const;
    const ferun::core::Vector& getScroll() const;
    bool isMouseEvent() const;
    bool isEventButton(std::int32_t button) const;
    bool isButtonPressed(std::int32_t button) const;
    bool isAnyButtonPressed() const;
    bool isButtonReleased(std::int32_t button) const;
    bool isAnyButtonReleased() const;
    bool isMoved() const;
    bool isScrolled() const;

    // Follows the current event of the queue when it is a cursor event; every other kind
    // leaves the mouse as it is.
    void onEvent();
    // The factors from display pixels to GUI units; the cursor position follows at once.
    void setScale(const ferun::core::Vector& factors);

    const ferun::core::Vector& getCursorPosition() const { return cursorPosition; }
    const ferun::core::Vector& getMovement() const { return movement; }
    const ferun::core::Vector& getRawPosition() const { return rawPosition; }
    const ferun::core::Vector& getScale() const { return scale; }

private:
    std::unordered_map<std::string, std::int32_t> buttons;
    std::unordered_map<std::int32_t, std::string> buttonNames;
    EventQueue& events;
    ferun::core::Vector movement{0, 0, 0, 1};
    ferun::core::Vector cursorPosition{0, 0, 0, 1};
    ferun::core::Vector scale{1, 1, 0, 1};
    ferun::core::Vector rawPosition{0, 0, 0, 1};
};

} // namespace ferun::input
