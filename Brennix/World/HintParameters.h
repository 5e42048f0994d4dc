#pragma once

#include <string>
#include <utility>

namespace brennix::world {

namespace action {
class Action;
}

// The options of one hint request. The input control whose binding follows the name and the
// tile whose coordinates follow it join with the input bindings and the tiles.
class HintParameters {
public:
    HintParameters() = default;
    explicit HintParameters(std::string format) : format(std::move(format)) {}

    // An action shown with the object: its requirements and properties come first and its cost
    // replaces the object's.
    const action::Action* action = nullptr;
    // String-table key of the format text that lays the nine parts out.
    std::string format = "GUI/Hint";
    bool detailed = false;
    // Why the action cannot be used now; shown in red at the top.
    std::string reason;
};

} // namespace brennix::world
