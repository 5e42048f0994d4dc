#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

#include <string>
#include <vector>

namespace ferun::core {
class Language;
}

namespace brennix::network {

// A line for the players' chat and lobby: a string table key and the arguments its format
// takes, in order. The host sends it to one player or to every player (-1).
class AnnounceMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;

    AnnounceMessage(Server* server, std::int32_t connectionID, std::string key, std::vector<std::string> arguments)
        : CommunicatorMessage(server, connectionID), arguments(std::move(arguments)), key(std::move(key))
    {
    }

    const std::vector<std::string>& getArguments() const { return arguments; }
    const std::string& getKey() const { return key; }

    // The line to show, in label mark-up: the key's text in the host world's language with the
    // arguments put in, in order (asserts "server").
    std::string getText() const;
    // The same from a given string table. Key and arguments come from the network and the text
    // from data: a text whose format the arguments do not fit (too few, too many, a broken
    // directive) is shown as it stands, with a warning, and never ends the frame.
    std::string getText(const ferun::core::Language& language) const;

    void serialize(ferun::core::Packet& packet) const override;
    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;

private:
    std::vector<std::string> arguments;
    std::string key;
};

} // namespace brennix::network
