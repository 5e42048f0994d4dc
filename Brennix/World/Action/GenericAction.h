#pragma once

#include <memory>
#include <type_traits>

namespace brennix::world {
class World;
}

namespace brennix::world::action {

class Action;

// The form in which every action kind X exists: it adds the copy (and, with the scene's
// visitor, the dispatch by kind).
template <typename X>
class GenericAction : public X {
public:
    explicit GenericAction(World& world) : X(world) {}
    // The kinds made for one type (the map tools that place a building, feature or unit type).
    template <typename T>
        requires(!std::is_same_v<T, GenericAction> && !std::is_same_v<T, World>)
    explicit GenericAction(const T& type) : X(type)
    {
    }
    GenericAction(const GenericAction&) = default;

    std::unique_ptr<Action> clone() const override { return std::make_unique<GenericAction>(*this); }
};

} // namespace brennix::world::action
