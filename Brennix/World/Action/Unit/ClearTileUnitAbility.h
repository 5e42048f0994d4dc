#pragma once

#include "Brennix/World/Action/Unit/GenericUnitAbility.h"

namespace brennix::world::action {

// A unit's ability that clears its target tile's clearable feature the moment it begins.
class ClearTileUnitAbility : public GenericUnitAbility {
public:
    using GenericUnitAbility::GenericUnitAbility;

    void begin() override;
    // Never on a tile held by an enemy; otherwise the ability's own test and something to clear.
    bool isValid(const Tile* target) const override;
};

} // namespace brennix::world::action
