#pragma once

#include "Brennix/Scene/Unit/StructureUnit.h"

namespace brennix::world {
class LumveyGateModel;
}

namespace brennix::scene::unit {

// A gate: a structure whose portal shows only while its owner's faction names a gate of its
// own.
class LumveyGate : public StructureUnit {
public:
    LumveyGate(UnitScene& scene, world::Unit& unit, const world::LumveyGateModel& model);

    // Asserts "player". The portal is the member's unit effect "Portal"; members carry no unit
    // effects yet, so there is nothing to switch.
    void onPlayerChanged() override;
};

} // namespace brennix::scene::unit
