#pragma once

#include <cstdint>

namespace ferun::input {

class EventQueue;

// The keyboard's side of the input system: the modifier keys held at the last key event.
class Keyboard {
public:
    // Modifier bits; a bit is set while either key of its pair is down. No event sets Super.
    static constexpr std::int32_t shift = 1;
    static constexpr std::int32_t control = 2;
    static constexpr std::int32_t alt = 4;
    static constexpr std::int32_t super = 8;

    explicit Keyboard(EventQueue& events);
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // Written by the display's key callback before it pushes each key event, and cleared when
    // the display replaces its window (the releases of held keys never arrive then).
    std::int32_t getMods() const { return mods; }
    void setMods(std::int32_t bits) { mods = bits; }

private:
    std::int32_t mods = 0;
    EventQueue& events;
};

} // namespace ferun::input
