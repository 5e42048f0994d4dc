#pragma once

#include "Brennix/World/Type/Action.h"

namespace brennix::world::action {

// The map tool that lowers a tile by one level.
class LowerGround : public Action {
public:
    explicit LowerGround(World& world);

    // Runs at once, costs nothing and uses no charge.
    void execute(Tile* target) override;
    bool isValid(const Tile* target) const override;
};

} // namespace brennix::world::action
