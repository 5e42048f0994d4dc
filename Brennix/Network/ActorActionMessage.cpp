#include "Brennix/Network/ActorActionMessage.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Actor.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"

namespace brennix::network {

void ActorActionMessage::serialize(ferun::core::Packet& packet) const
{
    FERUN_ASSERT(action);
    packet.encodeEntityID(action);
}

void ActorActionMessage::deserialize(ferun::core::Packet& packet)
{
    packet.decodeEntity(action, getWorld().getActionManager());
    // In the sender's turn only, as the host's own screen takes it.
    const world::Player* sender = findApplyingSender(packet);
    if (sender == nullptr || !sender->canAct()) {
        return;
    }
    world::Actor* actor = action != nullptr ? action->findActor() : nullptr;
    if (actor == nullptr || actor->findPlayer() != sender) {
        return;
    }
    apply(*action, *actor);
}

} // namespace brennix::network
