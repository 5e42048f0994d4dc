#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

#include <cstdint>
#include <string>

namespace brennix::network {

// One chat line: the sending player, the destination and the text. The destination is -1 for
// every player, a player id from 0 on, and -2 or less for the players of team -(destination + 1)
// (team 0 therefore has no destination of its own).
class ChatMessage : public CommunicatorMessage {
public:
    static constexpr std::int32_t everyPlayer = -1;

    using CommunicatorMessage::CommunicatorMessage;
    ChatMessage(Server* server, std::int32_t connectionID, std::uint32_t sender, std::int32_t destination,
                std::string text)
        : CommunicatorMessage(server, connectionID), sender(sender), destination(destination), text(std::move(text))
    {
    }

    // The destination that addresses one team.
    static std::int32_t teamDestination(std::int32_t team) { return -(team + 1); }

    std::uint32_t getSender() const { return sender; }
    std::int32_t getDestination() const { return destination; }
    const std::string& getText() const { return text; }

    void serialize(ferun::core::Packet& packet) const override;
    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;

protected:
    // Reads the three fields; false (and nothing changed) when the body is short.
    bool read(ferun::core::Packet& packet);

private:
    std::uint32_t sender = 0;
    std::int32_t destination = everyPlayer;
    std::string text;
};

} // namespace brennix::network
