#pragma once

#include "Brennix/Scene/Overlay/OverlayModel.h"

namespace brennix::world {
class Unit;
}
namespace brennix::scene::unit {
class UnitGroup;
}

namespace brennix::scene::overlay {

// The ring under the selected unit: it drops in within an eighth of a second, follows the unit's
// group from tile to tile, turns once every 20 s and is green for the controlled player's units,
// turquoise for its allies' and red for everyone else's. While shown it hangs on layer 3 of the
// scene tile under the unit.
class SelectionCircle : public OverlayModel {
public:
    explicit SelectionCircle(Overlay& root);
    ~SelectionCircle() override;

    // Null detaches the circle; the unit shown already changes nothing (the drop-in runs on);
    // another unit restarts the drop-in on its tile. A unit without a scene group, or a tile
    // without a scene tile, fails with "Entity does not exist.".
    void set(const world::Unit* unit);

    void update(double frameTime) override;

    unit::UnitGroup* getGroup() const { return group; }
    double getElapsed() const { return elapsed; }

private:
    void attach();

    double elapsed = 0;
    unit::UnitGroup* group = nullptr;
};

} // namespace brennix::scene::overlay
