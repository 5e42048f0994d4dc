#pragma once

#include "Ferun/Core/Vector.h"

#include <cstdint>

namespace ferun::input {

// One keyboard, mouse or window event as the window delivered it, copied by value into the
// queue. Fields an event kind does not use keep their defaults.
struct Event {
    enum Type : std::int32_t {
        None = 0,           // also a key action other than press, release or repeat
        Character = 1,
        KeyPressed = 2,
        KeyReleased = 3,
        KeyRepeated = 4,
        ButtonPressed = 5,
        ButtonReleased = 6, // every mouse-button action other than press
        CursorMoved = 7,    // one per poll, after the callbacks
        Scrolled = 8,
        Closed = 9,
    };

    std::int32_t character = 0;                   // Unicode code point
    std::int32_t key = -1;                        // the window system's key code
    std::int32_t button = -1;                     // mouse button 0 to 7
    ferun::core::Vector position{0, 0, 0, 1};     // cursor in display pixels
    ferun::core::Vector scroll{0, 0, 0, 1};       // horizontal and vertical offsets
    std::int32_t type = None;
    // The modifier keys held when it happened (Keyboard's bits); -1 for an event made elsewhere,
    // which leaves the keyboard's modifiers as they are when it becomes current.
    std::int32_t mods = -1;
};

} // namespace ferun::input
