#include "Brennix/Scene/Unit/LumveyGate.h"

#include "Brennix/World/Model/LumveyGateModel.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/Exception.h"

namespace brennix::scene::unit {

LumveyGate::LumveyGate(UnitScene& scene, world::Unit& unit, const world::LumveyGateModel& model)
    : StructureUnit(scene, unit, model)
{
    onPlayerChanged();
}

void LumveyGate::onPlayerChanged()
{
    const bool player = getUnit().findPlayer() != nullptr;
    FERUN_ASSERT(player);
}

} // namespace brennix::scene::unit
