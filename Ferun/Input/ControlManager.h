#pragma once

#include "Ferun/Core/DataManager.h"
#include "Ferun/Input/Control.h"

#include <string>

namespace ferun::input {

class Input;

// The named controls, in the order they were added; no control file is read.
class ControlManager : public ferun::core::DataManager<Control> {
public:
    explicit ControlManager(Input& input);

    // Makes the control (which loads its bindings) and stores it under its name; an earlier
    // control of that name is replaced.
    Control& addControl(const std::string& name, bool shareable);
    // Before the event being dispatched is bound to another control: the first binding of
    // the same input and modifiers is taken from the first control, in order, that is not
    // shareable. Answers that control (the caller saves it), or null.
    Control* takeBinding();

private:
    Input& input;
};

} // namespace ferun::input
