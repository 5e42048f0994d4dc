#pragma once

#include "Brennix/World/Action/Unit/UnitAction.h"

namespace brennix::world {
class Feature;
class ItemType;
class Tile;
} // namespace brennix::world

namespace brennix::world::action {

// Opens the item shop of the feature the unit stands on; no order is given.
class Shop : public UnitAction {
public:
    explicit Shop(World& world);

    // The first feature of the unit's tile whose type sells items; null when there is none.
    Feature* getShop() const;
    // The same for any tile.
    static Feature* findShop(const Tile& tile);
    // Whether a feature of the tile sells items of the type: the host's test of a trade a peer
    // asks for, which the peer's own shop screen only offers there.
    static bool sells(const Tile& tile, const ItemType& type);

    // Never counts as something the unit still has to do.
    bool isAvailable() const override { return false; }
    // While the unit stands at a shop.
    bool isUsable() const override { return getShop() != nullptr; }
    // The shop's screen opens instead.
    bool refusesQueue() const override { return true; }
};

} // namespace brennix::world::action
