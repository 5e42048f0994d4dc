#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace ferun::input {

class EventQueue;

// The keyboard's side of the input system: the names of keys and modifiers used in key
// bindings, the modifier keys held at the last key event, and questions about the event being
// dispatched.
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

    // Exact, case-sensitive lookups; an unknown name or code throws.
    std::int32_t getKey(const std::string& name) const;
    const std::string& getKeyName(std::int32_t key) const;
    std::int32_t getMod(const std::string& name) const;

    // Written by the display's key callback before it pushes each key event, and cleared when
    // the display replaces its window (the releases of held keys never arrive then).
    std::int32_t getMods() const { return mods; }
    void setMods(std::int32_t bits) { mods = bits; }

    std::int32_t getEventCharacter() const;
    std::int32_t getEventKey() const;
    bool isKeyEvent() const;
    bool isCharacterEvent() const;
    bool isModifierKeyEvent() const;
    bool isKeyPressed(std::int32_t key) const;
    // The modifier bits must match exactly.
    bool isKeyPressed(std::int32_t key, std::int32_t bits) const;
    bool isAnyKeyPressed() const;
    bool isKeyReleased(std::int32_t key) const;
    bool isAnyKeyReleased() const;
    bool isKeyRepeated(std::int32_t key) const;
    bool isAnyKeyRepeated() const;

private:
    bool isType(std::int32_t type, std::int32_t key) const;

    std::unordered_map<std::string, std::int32_t> keys;
    std::unordered_map<std::int32_t, std::string> keyNames;
    std::unordered_map<std::string, std::int32_t> modifiers;
    std::int32_t mods = 0;
    EventQueue& events;
};

} // namespace ferun::input
