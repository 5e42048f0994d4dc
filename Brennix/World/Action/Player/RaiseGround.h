#pragma once

#include "Brennix/World/Type/Action.h"

namespace brennix::world::action {

// The map tool that raises a tile by one level.
class RaiseGround : public Action {
public:
    explicit RaiseGround(World& world);

    // Runs at once, costs nothing and uses no charge.
    void execute(Tile* target) override;
    bool isValid(const Tile* target) const override;
};

} // namespace brennix::world::action
