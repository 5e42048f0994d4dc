#pragma once

#include "Brennix/World/Action/Action.h"

namespace brennix::world::action {

// A player's marker on a tile, placed at once.
class MarkTile : public Action {
public:
    explicit MarkTile(World& world);

    void registerWith(Actions& actions) override;
};

} // namespace brennix::world::action
