#pragma once

#include "Brennix/World/Action/ActionListener.h"

#include <memory>
#include <type_traits>

namespace brennix::world {
class World;
}

namespace brennix::world::action {

class Action;

// The form in which every action kind X exists: it adds the copy and the scene's visitor dispatch
// by kind, and no state.
template <typename X>
class GenericAction final : public X {
public:
    explicit GenericAction(World& world) : X(world) {}
    // The kinds made for one type (the map tools that place a building, feature or unit type).
    template <typename T>
        requires(!std::is_same_v<T, GenericAction> && !std::is_same_v<T, World>)
    explicit GenericAction(const T& type) : X(type)
    {
    }
    GenericAction(const GenericAction&) = default;
    ~GenericAction() override = default;

    // A kind the scene has no entry for (a kind of a mod or a test) has nothing to animate.
    void accept(ActionListener& listener) override
    {
        if constexpr (ListenedActionKind<X>) {
            listener.animateAction(static_cast<const X&>(*this));
        }
    }
    std::unique_ptr<Action> clone() const override { return std::make_unique<GenericAction>(*this); }
};

} // namespace brennix::world::action
