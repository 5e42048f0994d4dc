#include "Brennix/Scene/Unit/LumveyGate.h"

#include "Brennix/Scene/Unit/Effect/Effects.h"
#include "Brennix/World/Model/LumveyGateModel.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Scene/SimpleParticleSystem.h"

namespace brennix::scene::unit {

LumveyGate::LumveyGate(UnitScene& scene, world::Unit& unit, const world::LumveyGateModel& model)
    : StructureUnit(scene, unit, model)
{
    onPlayerChanged();
}

void LumveyGate::onPlayerChanged()
{
    const world::Player* owner = getUnit().findPlayer();
    const bool player = owner != nullptr;
    FERUN_ASSERT(player);
    // The portal glows only for a faction that travels through gates.
    effect::Effect* portal = getEffects().find("Portal");
    if (auto* system = portal != nullptr ? dynamic_cast<ferun::scene::SimpleParticleSystem*>(portal->getComponent()) : nullptr) {
        system->setEnabled(!owner->getFaction().getLumveyGate().empty());
    }
}

} // namespace brennix::scene::unit
