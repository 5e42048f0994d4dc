#pragma once

#include "Ferun/Network/ServerInfoMessage.h"

#include <vector>

namespace ferun::network {

// The master server's list of hosted games.
//
// Wire form: a 32-bit count, then the records. The count is the sender's claim: reading stops at
// the end of the body or at the first malformed record, keeping the records before it.
class ServersMessage : public CommunicatorMessage {
public:

    void serialize(core::Packet& packet) const override;
    void deserialize(core::Packet& packet) override;

    std::vector<ServerInfoMessage> servers;
};

} // namespace ferun::network
