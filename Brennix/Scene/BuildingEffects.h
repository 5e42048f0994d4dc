#pragma once

#include "Brennix/World/Action/ActionListener.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/BuildingGroupListener.h"

namespace brennix::world {
class Tile;
}

namespace brennix::scene {

namespace unit {
class UnitScene;
}

// Shows what a city's buildings carry out at once: of their actions, the reclaim of a unit marks
// the order's target tile.
class BuildingEffects : public world::BuildingGroupListener, public world::action::ActionListener {
public:
    // Registers with the world's building-group manager.
    explicit BuildingEffects(unit::UnitScene& scene);
    ~BuildingEffects() override;

    // The order's action visits; asserts "action".
    void onMessage(const world::BuildingGroupOrderExecutedMessage& message) override;

    // Lava smoke and acid explosions on the target tile; asserts "targetTile".
    void animateAction(const world::action::ReclaimUnit& action) override;

private:
    unit::UnitScene& scene;
    const world::Tile* targetTile = nullptr;
};

} // namespace brennix::scene
