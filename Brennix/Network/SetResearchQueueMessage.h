#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

#include <vector>

namespace brennix::world {
class Research;
class Technology;
} // namespace brennix::world

namespace brennix::network {

// The order in which a player researches (the research screen): the queue in the research's own
// packet form (the upgrade names, head first). On a client it is written from the controlled
// player's research; on the host the sending player's research reads it, so only the sender's own
// technologies can be named.
class SetResearchQueueMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;
    // The queue of technologies of the research.
    SetResearchQueueMessage(std::int32_t connectionID, const world::Research* research,
                            std::vector<world::Technology*> queue)
        : CommunicatorMessage(connectionID), research(research), queue(std::move(queue))
    {
    }

    const std::vector<world::Technology*>& getQueue() const { return queue; }

    // Asserts "researchQueue" (no research to write the queue with).

    void serialize(ferun::core::Packet& packet) const override;
    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;

private:
    const world::Research* research = nullptr;
    std::vector<world::Technology*> queue;
};

} // namespace brennix::network
