#pragma once

#include "Ferun/Core/CaseInsensitiveLess.h"
#include "Ferun/Core/Version.h"
#include "Ferun/Network/CommunicatorMessage.h"
#include "Ferun/Network/RelayID.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ferun::network {

// One hosted game as the master server lists it and as a platform lobby describes it.
//
// Wire form: address, player count (8 bits), player places (8 bits), name, player names,
// port (16 bits), relay id (16 bits), turn (16 bits), version; from version 1.5.3 on also the
// project name, the world data checksum and the active mods; from 1.5.4 on eight reserved zero
// bytes. Wider fields travel as their low-order bytes.
class ServerInfoMessage : public CommunicatorMessage {
public:
    // A platform lobby's key/value data (the platforms name the same type
    // distribution::LobbyData); the network layer stands below the platforms and links none.
    using LobbyData = std::map<std::string, std::string, core::CaseInsensitiveLess>;

    ServerInfoMessage() = default;
    // Reads the fields from lobby data; a missing key keeps the default. The first malformed
    // value (a number that does not parse, a bad list) is logged and ends the reading.
    explicit ServerInfoMessage(const LobbyData& lobbyData);

    // What makes lobby data unusable as a record, as the constructor would log it: the first
    // value that does not parse, a version text that is no version or a port above 65535.
    // Empty for usable data.
    // The platforms' lobby objects take it as the game's check of other players' lobbies.
    static std::string checkLobbyData(const LobbyData& lobbyData);

    // Every field with a key; lists as comma-joined entries in which backslashes, quotes and
    // commas are escaped, so any name comes back as it was.
    LobbyData getLobbyData() const;

    void serialize(core::Packet& packet) const override;
    // Reads a record. A malformed one (the body ends early, a bad version text) is logged and
    // leaves the record as it was.
    void deserialize(core::Packet& packet) override;
    // The same; false for a malformed record.
    bool decode(core::Packet& packet);

    std::vector<std::string> activeMods;
    std::string address;
    // The host's id on the master server's relay; -1 for none (see RelayID.h).
    std::int32_t connectionIDOnRelay = noRelayID;
    std::string projectName;
    // A distribution::LobbyVisibility: 0 friends only, 1 private, 2 public.
    std::int32_t visibility = 2;
    std::string name;
    std::uint32_t humanPlayerCount = 0;
    std::uint32_t humanPlayersMax = 0;
    std::vector<std::string> playerNames;
    std::uint32_t port = 0;
    // 0 while the game is still in its lobby.
    std::uint32_t turn = 0;
    core::Version version;
    std::uint32_t worldDataChecksum = 0;

private:
    // Reads the fields the constructor reads; the first error's text, or empty.
    std::string readLobbyData(const LobbyData& lobbyData);
};

} // namespace ferun::network
