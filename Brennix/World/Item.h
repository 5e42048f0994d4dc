#pragma once

#include "Brennix/World/Entity.h"

#include <memory>

namespace brennix::world {

class Actor;
namespace action {
class Actions;
}

// A piece of equipment a unit carries; it gives its holder its type's actions. Here the holder
// and the actions whose cool-downs its player's turn counts down.
class Item : public Entity {
public:
    explicit Item(World& world);
    ~Item() override;

    // Null while no actor carries the item.
    Actor* getHolder() const { return holder; }
    void setHolder(Actor* next) { holder = next; }
    action::Actions& getActions() const { return *actions; }

    // The item's step of its holder's player's turn: each action's cool-down, in order.
    void processTurn();

private:
    std::unique_ptr<action::Actions> actions;
    Actor* holder = nullptr;
};

} // namespace brennix::world
