#pragma once

#include "Brennix/World/Action/Action.h"

namespace brennix::world::action {

// The map tool that clears a tile's features.
class RemoveFeature : public Action {
public:
    explicit RemoveFeature(World& world);
};

} // namespace brennix::world::action
