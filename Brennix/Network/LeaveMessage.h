#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

#include <string>

namespace brennix::network {

// The host ends a peer's session: the reason is a message key ("NoFreeSlots",
// "IncompatibleVersion" also for a version that does not read or a join before the version,
// "Kicked", "NameRequired" for a join without a name, "InvalidName" for a name the host takes from
// nobody, "MalformedJoin" for a join that does not read, "HostLeft" when the host stops hosting).
// The host sends it on the raw connection, waits until it is written and closes the connection;
// a joining screen shows the reason's text, an unknown reason a text of its own.
class LeaveMessage : public CommunicatorMessage {
public:
    static constexpr const char* noFreeSlots = "NoFreeSlots";
    static constexpr const char* incompatibleVersion = "IncompatibleVersion";
    static constexpr const char* kicked = "Kicked";
    static constexpr const char* nameRequired = "NameRequired";
    static constexpr const char* invalidName = "InvalidName";
    static constexpr const char* malformedJoin = "MalformedJoin";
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
