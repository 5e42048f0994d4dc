#pragma once

#include "Brennix/World/Entity/Entity.h"
#include "Brennix/World/Type/Hint/Hintable.h"
#include "Ferun/Core/Serializable.h"

#include <memory>

namespace brennix::world {

class Itemizable;
class ItemType;
class Player;
class Unit;
namespace action {
class Actions;
}

// A piece of equipment of an item type: it gives its holder copies of the type's actions. It is
// in one holder's slots, or among its player's unclaimed items with no holder. Its hint
// describes it on its holder: its actions' requirements and properties, its type's traits, and
// what it costs the holder's player.
class Item : public Entity, public Hintable, public ferun::core::Serializable {
public:
    // An empty item, about to be read.
    explicit Item(World& world);
    // Clones of the type's actions, each knowing the item; no actor until a holder takes it.
    explicit Item(const ItemType& type);
    // On a live world outside a temporary scope the holder lets it go first.
    ~Item() override;

    // Asserts "type".
    const ItemType& getType() const;
    const ItemType* findType() const { return type; }
    // Null while nobody holds the item.
    Itemizable* getHolder() const { return holder; }
    void setHolder(Itemizable* next) { holder = next; }
    action::Actions& getActions() const { return *actions; }

    // The holder stands on the target's tile or next to it, their players are allies and the
    // target has a free slot.
    bool canBeTransferredTo(const Unit& target) const;
    void setActionsEnabled(bool enabled) const;
    // The item's step of its holder's player's turn: each action's cool-down, in order.
    void processTurn();
    // Leaves its holder and joins the item manager's removal queue.
    void destroy();
    // Leaves a holder that is not the player and joins the player's unclaimed items, from which
    // the player may give it to another unit.
    void returnToPlayer(Player& player);

    std::string getRequirements() const override;
    // Empty without a holder.
    std::string getCost() const override;
    std::string getDescription() const override;
    std::string getDetailedProperties() const override { return getProperties(); }
    std::string getName() const override;
    std::string getProperties() const override;
    std::string getFlavor() const override;
    std::string getUpkeep() const override { return {}; }

    // The world's save form: the type's name in the first pass (a name the data no longer holds
    // reads as the registry's fallback), the ids of its actions in the second. Its holder is
    // named by the holder's slots.
    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;
    using ferun::core::Serializable::deserialize;

private:
    std::unique_ptr<action::Actions> actions;
    Itemizable* holder = nullptr;
    const ItemType* type = nullptr;
};

} // namespace brennix::world
