#pragma once

#include "Ferun/Core/Version.h"
#include "Ferun/Network/CommunicatorMessage.h"

#include <string>

namespace ferun::network {

// Asks the master server for the list of hosted games of this program and version.
//
// Wire form: the project name, a set of 64-bit values (a 32-bit count, then the values; always
// empty when we write it, ignored when we read it), the version. A body that ends early leaves
// the parts it lacks as they were.
class GetServersMessage : public CommunicatorMessage {
public:

    void serialize(core::Packet& packet) const override;
    void deserialize(core::Packet& packet) override;

    std::string projectName;
    core::Version version;
};

} // namespace ferun::network
