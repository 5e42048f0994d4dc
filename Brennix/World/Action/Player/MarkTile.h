#pragma once

#include "Brennix/World/Type/Action.h"

namespace brennix::world::action {

// A player's marker on a tile, placed at once.
class MarkTile : public Action {
public:
    explicit MarkTile(World& world);

    void registerWith(Actions& actions) override;
    // Marks the tile for the acting player, or takes the mark away.
    void execute(Tile* target) override;
    // Any tile but the map's edge.
    bool isValid(const Tile* target) const override;
};

} // namespace brennix::world::action
