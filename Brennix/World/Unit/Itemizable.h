#pragma once

#include <memory>

namespace brennix::world {

class Actor;
class Item;
class Items;
class ItemType;
class World;

// An actor that carries items in slots (units): it owns the slot container.
class Itemizable {
public:
    explicit Itemizable(World& world);
    Itemizable(const Itemizable&) = delete;
    Itemizable& operator=(const Itemizable&) = delete;
    virtual ~Itemizable();

    // The actor that holds the items: the unit itself.
    virtual Actor& getHoldingActor() = 0;

    Items& getItems() const { return *items; }

    // Buys an item of the type into the first free slot: the player pays its costs, and the item
    // and the player's listeners hear of the new item. Null, and nothing paid or sent, when the
    // player cannot afford it or no slot is free.
    Item* buyItem(const ItemType& type);
    // Sells a held item: the player's listeners hear of it while the item still exists (quests
    // count what the player lets go), half of the item type's costs come back to the player and
    // the item leaves the world. False, and nothing happens, for an item held elsewhere.
    bool sellItem(Item& item);

protected:
    // The holder's own destructor lets the items go while it is still whole.
    void releaseItems();

private:
    std::unique_ptr<Items> items;
};

} // namespace brennix::world
