#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace brennix::world {

class Tile;
namespace action {
class Action;
}

// What a hint shows of an input control: the display name of one of its bindings. The world
// stands on the engine core alone, so the GUI hands its control over through this.
class HintControl {
public:
    virtual ~HintControl() = default;
    // Modifiers, then key or mouse button; empty when the control has no binding at the index.
    virtual std::string getBindingName(std::size_t index) const = 0;
};

// The options of one hint request.
class HintParameters {
public:
    HintParameters() = default;
    explicit HintParameters(std::string format) : format(std::move(format)) {}
    // The hint of what the action would make or do, laid out by the action's own text
    // ("Actions/" + type name + "Hint"); the reason is why it cannot be used now.
    explicit HintParameters(const action::Action& action, std::string reason = {});

    // An action shown with the object: its requirements and properties come first and its cost
    // replaces the object's.
    const action::Action* action = nullptr;
    // Its first binding follows the name in brackets.
    const HintControl* control = nullptr;
    // String-table key of the format text that lays the nine parts out.
    std::string format = "GUI/Hint";
    bool detailed = false;
    // Its coordinates follow the name.
    const Tile* tile = nullptr;
    // Why the action cannot be used now; shown in red at the top.
    std::string reason;
};

} // namespace brennix::world
