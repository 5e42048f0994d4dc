#pragma once

#include "Brennix/Network/ChatMessage.h"

#include "Ferun/Core/Limits.h"

#include <cstddef>

namespace brennix::network {

// A chat line a player asks the host to deliver. The host ignores the sender the peer wrote and
// delivers the line as the player the sending connection holds.
class SendChatMessage : public ChatMessage {
public:
    using ChatMessage::ChatMessage;

    // The longest text the host delivers.
    static constexpr std::size_t maxTextLength = ferun::core::limits::maxChatTextLength;

    using ferun::core::Serializable::deserialize;
    // On the host: a line longer than maxTextLength makes the packet invalid and is not delivered.
    void deserialize(ferun::core::Packet& packet) override;
    // Routes the line from player sender on the host: one ChatMessage per recipient, published on
    // the server's list (which sends it). Nothing for a sender the world does not hold, for a line
    // addressed to its sender or to a player that does not exist. The sender never gets its own.
    void deliver(std::uint32_t sender) const;
};

} // namespace brennix::network
