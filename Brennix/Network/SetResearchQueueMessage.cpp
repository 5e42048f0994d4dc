#include "Brennix/Network/SetResearchQueueMessage.h"

#include "Brennix/World/City/Research.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"

namespace brennix::network {

void SetResearchQueueMessage::serialize(ferun::core::Packet& packet) const
{
    const bool researchQueue = research != nullptr;
    FERUN_ASSERT(researchQueue);
    research->serializeQueue(packet, queue);
}

void SetResearchQueueMessage::deserialize(ferun::core::Packet& packet)
{
    if (findServer() == nullptr) {
        return;
    }
    world::Player* sender = getSenderPlayer();
    if (sender == nullptr) {
        return;
    }
    world::Research& own = sender->getResearch();
    std::vector<world::Technology*> read;
    // The research screen takes a choice in the player's turn only.
    if (!own.deserializeQueue(packet, read) || !isWhole(packet) || !sender->canAct()) {
        return;
    }
    own.setQueue(read);
    research = &own;
    queue = own.getQueue();
    sender->setUpdated();
}

} // namespace brennix::network
