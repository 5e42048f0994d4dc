#pragma once

#include "Brennix/Network/CommunicatorMessage.h"
#include "Ferun/Core/Version.h"

namespace brennix::network {

// The first message of a joining peer: its program's version record. The host accepts the
// connection's join only after a version whose number equals its own, character for character;
// any other gets LeaveMessage "IncompatibleVersion" and the connection closes.
class VersionMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;

    const ferun::core::Version& getVersion() const { return version; }
    void setVersion(const ferun::core::Version& next) { version = next; }

    void serialize(ferun::core::Packet& packet) const override;
    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;


private:
    ferun::core::Version version = ferun::core::Version::getRunning();
};

} // namespace brennix::network
