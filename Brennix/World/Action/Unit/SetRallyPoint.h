#pragma once

#include "Brennix/World/Action/Unit/UnitAction.h"

namespace brennix::world::action {

// Sets where the units of the unit's city gather: any tile the player has explored. The unit
// spends nothing and is free again almost at once.
class SetRallyPoint : public UnitAction {
public:
    explicit SetRallyPoint(World& world);

    void registerWith(Actions& actions) override;
    bool canBegin(const Tile* targetTile) const override;
    bool isAvailable() const override { return false; }
    // Asserts "targetTile".
    bool isValid(const Tile* targetTile) const override;
    // The city's rally point becomes the order's tile. Asserts "city".
    void end() override;
};

} // namespace brennix::world::action
