#pragma once

#include <cstdint>
#include <string>

namespace ferun::input {

class Input;

// One way to fire a control: a key or a mouse button with an exact set of modifier keys.
// Written as text like "Control+MouseLeft" or "Shift+Alt+PrintScreen".
class Binding {
public:
    explicit Binding(Input& input);
    // Modifier names first, then a key name or "Mouse" and a button name, joined by '+'. An
    // unknown name throws.
    Binding(Input& input, const std::string& text);

    // Takes the button, key and modifiers of the event being dispatched. An event with neither
    // a key nor a button could never be written back or fire sensibly: it is refused, the
    // binding stays as it was and the answer is false.
    bool setFromEvent();
    // Modifiers always in the order Alt, Control, Shift, Super.
    std::string toString() const;
    // The localised names of the parts, joined by " + ".
    std::string getDisplayName() const;

    // Fires on a press (or release) of its key or button while exactly its modifiers are held.
    bool isPressed() const;
    bool isReleased() const;
    // Its key or button is released, whatever modifiers are held: the modifier may have been let
    // go first.
    bool isInputReleased() const;
    // The event being dispatched is this binding's input with the modifiers held now.
    bool matchesEvent() const;

    std::int32_t getButton() const { return button; }
    std::int32_t getKey() const { return key; }
    std::int32_t getMods() const { return mods; }

private:
    std::int32_t button = -1;
    Input* input;
    std::int32_t key = -1;
    std::int32_t mods = 0;
};

} // namespace ferun::input
