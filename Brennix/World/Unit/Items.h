#pragma once

#include "Ferun/Core/Serializable.h"

#include <vector>

namespace brennix::world {

class ConditionParameters;
class Item;
class Itemizable;
class Weapon;
class World;

// The item slots of a holder: one entry per slot, an item or nothing. An item is in one
// container at most: adding an item held elsewhere takes it out of its old container first.
class Items : public ferun::core::Serializable {
public:
    Items(World& world, Itemizable& holder) : holder(&holder), world(&world) {}
    Items(const Items&) = delete;
    Items& operator=(const Items&) = delete;
    // On a live world outside a temporary scope every held item loses its holder and is destroyed.
    ~Items() override;

    // New slots are free; slots cut off let their items go (their holder stays for the caller).
    void setSlotCount(unsigned count);
    // Into the first free slot; with none, the warning "No free item slot to add item \"<type>\"."
    // and the item stays where it was.
    void add(Item& item);
    // Frees the item's slot, disables its actions and cancels the queued orders that use them.
    void remove(Item& item);
    // Out of this container and into the target's, only when the target has a free slot.
    void transfer(Item& item, Itemizable& target);
    // Swaps the item with whatever the other slot holds; bad indices log a warning.
    void move(Item& item, unsigned fromSlot, unsigned toSlot);

    // After their holder's own actions: the held items' actions learn that a fight ended (some
    // use themselves up then) and which weapons fired (some cycle to their next weapon).
    void onCombatEnded(const ConditionParameters& parameters) const;
    void onWeaponsUsed(const std::vector<Weapon*>& weapons) const;

    bool contains(const Item& item) const;
    bool hasFreeSlot() const;
    unsigned getItemCount() const;
    const std::vector<Item*>& getSlots() const { return slots; }
    Itemizable& getHolder() const { return *holder; }

    // The entity-pointer list of the slots; reading resolves ids through the item manager (an
    // unknown id gives a free slot) and makes every item read belong to this holder.
    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;
    using ferun::core::Serializable::deserialize;

private:
    Itemizable* holder;
    std::vector<Item*> slots;
    World* world;
};

} // namespace brennix::world
