#pragma once

#include "Ferun/Core/Serializable.h"

#include <memory>

namespace brennix::world::quest {
class Stage;
}

namespace brennix::world::quest::objective {

class Objective;

// Makes an objective from its element: the element's name is the kind's key ("killCamp",
// "constructBuilding"), matched exactly. One factory serves the whole process; it is made on
// the first call (the loading threads may race for it) and only read afterwards.
class ObjectiveFactory {
public:
    // The new objective for the stage, after it read the element. An unknown name fails with
    // "Invalid objective \"<name>\"."; a failure inside the element comes out of the objective.
    static std::unique_ptr<Objective> create(Stage& stage, const ferun::core::Serializable::Node& node);
};

} // namespace brennix::world::quest::objective
