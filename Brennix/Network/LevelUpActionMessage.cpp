#include "Brennix/Network/LevelUpActionMessage.h"

#include "Brennix/World/Action/Action.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Actor.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"

namespace brennix::network {

void LevelUpActionMessage::serialize(ferun::core::Packet& packet) const
{
    FERUN_ASSERT(action);
    packet.encodeEntityID(action);
}

void LevelUpActionMessage::deserialize(ferun::core::Packet& packet)
{
    packet.decodeEntity(action, getWorld().getActionManager());
    if (findServer() == nullptr || !isWhole(packet)) {
        return;
    }
    const world::Player* sender = getSenderPlayer();
    if (sender == nullptr) {
        return;
    }
    world::Actor* actor = action != nullptr ? action->findActor() : nullptr;
    if (actor == nullptr || actor->findPlayer() != sender) {
        return;
    }
    if (action->canIncreaseRank()) {
        action->setRank(action->getRank() + 1);
    }
}

} // namespace brennix::network
