#include "Brennix/Network/SetPlayerFactionMessage.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Packet.h"

namespace brennix::network {

void SetPlayerFactionMessage::serialize(ferun::core::Packet& packet) const
{
    packet.encode(faction != nullptr ? faction->ferun::core::XMLResource::getName() : std::string());
}

void SetPlayerFactionMessage::deserialize(ferun::core::Packet& packet)
{
    std::string name;
    packet.decode(name);
    faction = packet.isValid() ? getWorld().getFactionManager().find(name) : nullptr;
    world::Player* sender = findSeatSender(packet);
    if (sender == nullptr) {
        return;
    }
    // Only a faction the lobby's lists offer: the playable ones and those standing in for a choice.
    if (faction == nullptr || !faction->isSeatChoice()) {
        return;
    }
    sender->setFaction(faction);
    publishPlayer(*sender);
}

} // namespace brennix::network
