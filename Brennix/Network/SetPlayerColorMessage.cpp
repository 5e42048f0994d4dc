#include "Brennix/Network/SetPlayerColorMessage.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"

namespace brennix::network {

void SetPlayerColorMessage::serialize(ferun::core::Packet& packet) const { packet.encode(colorName); }

void SetPlayerColorMessage::deserialize(ferun::core::Packet& packet)
{
    packet.decode(colorName);
    world::Player* sender = findSeatSender(packet);
    if (sender == nullptr) {
        return;
    }
    for (const world::FactionManager::Color& color : getWorld().getFactionManager().getColors()) {
        if (color.name == colorName) {
            sender->setColor(color.color);
            sender->setColorName(color.name);
            publishPlayer(*sender);
            return;
        }
    }
    FERUN_LOG_WARNING("Player " + std::to_string(sender->getID()) + " setting invalid color \"" + colorName + "\".");
}

} // namespace brennix::network
