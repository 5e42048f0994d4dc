#pragma once

#include "Ferun/Core/Vector.h"

namespace ferun::input {

class EventQueue;

// The mouse's side of the input system: where the cursor is, in display pixels and in GUI
// units, and how far the last cursor event moved it.
class Mouse {
public:
    explicit Mouse(EventQueue& events);
    Mouse(const Mouse&) = delete;
    Mouse& operator=(const Mouse&) = delete;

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
    EventQueue& events;
    ferun::core::Vector movement{0, 0, 0, 1};
    ferun::core::Vector cursorPosition{0, 0, 0, 1};
    ferun::core::Vector scale{1, 1, 0, 1};
    ferun::core::Vector rawPosition{0, 0, 0, 1};
};

} // namespace ferun::input
