#include "Brennix/World/Map/ActionReadings.h"

#include "Brennix/World/Action/Action.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

void modifyThroughAction(const action::Action& action, Attribute& attribute, const ModifierParameters& parameters)
{
    action.modify(attribute, parameters);
}

bool isFlightAction(const action::Action& action) { return action.isFlight(); }

bool isWeaponAttackAction(const action::Action& action) { return action.isWeaponAttack(); }

void encodeActionID(ferun::core::Packet& packet, const action::Action* action) { packet.encodeEntityID(action); }

void decodeActionID(ferun::core::Packet& packet, action::Action*& action, const World& world)
{
    packet.decodeEntity(action, actionManagerOf(world));
}

} // namespace brennix::world
