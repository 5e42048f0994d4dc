#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

#include <string>

namespace brennix::network {

// The host ends a peer's session: the reason is a message key ("NoFreeSlots",
// "IncompatibleVersion", "Kicked", "NameRequired" for a join without a name, "HostLeft" when the
// host stops hosting). The host sends it on the raw connection, waits until it is written and
// closes the connection.
class LeaveMessage : public CommunicatorMessage {
public:
    static constexpr const char* nameRequired = "NameRequired";
    static constexpr const char* hostLeft = "HostLeft";

    using CommunicatorMessage::CommunicatorMessage;

    LeaveMessage(Server* server, std::int32_t connectionID, std::string reason)
        : CommunicatorMessage(server, connectionID), reason(std::move(reason))
    {
    }

    const std::string& getReason() const { return reason; }

    void serialize(ferun::core::Packet& packet) const override;
    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;


private:
    std::string reason;
};

} // namespace brennix::network
