#pragma once

#include "Ferun/Input/Binding.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ferun::input {

class Input;

// A named action the player binds keys to ("Controls/QuickSave"). Its bindings are the
// configuration value of the same name, blank-separated.
class Control {
public:
    // Loads the bindings at once; a name in the value that is not a key, button or modifier
    // throws.
    Control(std::string name, bool shareable, Input& input);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Replaces the bindings by those of the configuration value. Empty parts (two blanks in a
    // hand-edited value) are skipped: they would make a binding that fires on every event.
    void load();
    // Writes the bindings into the configuration table; writing the file is the caller's.
    void save();

    bool isPressed() const;
    bool isReleased() const;
    // The key or button of one of its bindings is released, with any modifiers held.
    bool isInputReleased() const;
    // The display name of a binding, or the empty text past the last one.
    std::string getBindingName(std::uint32_t index) const;

    std::vector<Binding>& getBindings() { return bindings; }
    const std::vector<Binding>& getBindings() const { return bindings; }
    const std::string& getName() const { return name; }
    // A shareable control keeps its bindings when another control is bound to the same input.
    bool isShareable() const { return shareable; }

private:
    std::vector<Binding> bindings;
    std::string name;
    bool shareable;
    Input& input;
};

} // namespace ferun::input
