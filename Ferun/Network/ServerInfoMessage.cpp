#include "Ferun/Network/ServerInfoMessage.h"

#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"

#include <boost/token_functions.hpp>
#include <boost/tokenizer.hpp>

#include <charconv>
#include <stdexcept>

namespace ferun::network {

namespace {

// Versions from which the record carries more fields.
const core::Version& extendedVersion()
{
    static const core::Version version("1.5.3");
    return version;
}

const core::Version& reservedVersion()
{
    static const core::Version version("1.5.4");
    return version;
}

// One entry of a lobby list. Escaping the backslash and the comma as well as the quote keeps
// names with any of them whole; readers split with the escaped-list rules either way.
void appendListEntry(std::string& list, const std::string& entry)
{
    if (entry.empty()) {
        // An empty entry is written as two quotes, so a list of one empty name stays one name.
        list += "\"\"";
        return;
    }
    for (const char character : entry) {
        if (character == '\\' || character == '"' || character == ',') {
            list.push_back('\\');
        }
        list.push_back(character);
    }
}

std::string joinList(const std::vector<std::string>& entries)
{
    std::string list;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (index > 0) {
            list.push_back(',');
        }
        appendListEntry(list, entries[index]);
    }
    return list;
}

// Lobby data comes from other players' games: a bad value is reported, never thrown from
// deep inside a parser.
class LobbyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::vector<std::string> splitList(const std::string& key, const std::string& text)
{
    std::vector<std::string> entries;
    try {
        const boost::tokenizer<boost::escaped_list_separator<char>> tokens(text);
        for (const std::string& token : tokens) {
            entries.push_back(token);
        }
    } catch (const boost::escaped_list_error& error) {
        throw LobbyError("\"" + key + "\" is not a valid list: " + error.what());
    }
    return entries;
}

template <typename T>
T parseNumber(const std::string& key, const std::string& text)
{
    T value = 0;
    const char* end = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end) {
        throw LobbyError("\"" + key + "\" is not " + (std::is_signed_v<T> ? "a" : "an unsigned") + " 32-bit number.");
    }
    return value;
}

} // namespace

ServerInfoMessage::ServerInfoMessage(const LobbyData& lobbyData)
{
    const std::string error = readLobbyData(lobbyData);
    if (!error.empty()) {
        FERUN_LOG_WARNING(error);
    }
}

std::string ServerInfoMessage::checkLobbyData(const LobbyData& lobbyData)
{
    ServerInfoMessage record;
    std::string error = record.readLobbyData(lobbyData);
    const std::string prefix = "Could not construct ServerInfoMessage from lobbyData: ";
    if (error.empty() && !record.version.isValid()) {
        error = prefix + "\"versionString\" is not a version.";
    }
    // The wire form carries 16 bits of it: a larger number would name another port.
    if (error.empty() && record.port > 65535) {
        error = prefix + "\"port\" is not a port number.";
    }
    return error;
}

std::string ServerInfoMessage::readLobbyData(const LobbyData& lobbyData)
{
    std::string error;
    const auto read = [&](const char* key, auto apply) {
        const auto found = lobbyData.find(key);
        if (found != lobbyData.end()) {
            apply(found->second);
        }
    };
    const auto readUnsigned = [&](const char* key, std::uint32_t& field) {
        read(key, [&](const std::string& text) { field = parseNumber<std::uint32_t>(key, text); });
    };
    std::string versionString = version.getString();
    std::string versionBranch = version.getBranch();
    std::string versionRevision = version.getRevision();
    std::string versionBuild = version.getBuild();
    try {
        read("activeMods", [&](const std::string& text) { activeMods = splitList("activeMods", text); });
        read("address", [&](const std::string& text) { address = text; });
        read("connectionIDOnRelay", [&](const std::string& text) {
            connectionIDOnRelay = normalizeRelayID(parseNumber<std::uint32_t>("connectionIDOnRelay", text));
        });
        read("name", [&](const std::string& text) { name = text; });
        readUnsigned("humanPlayerCount", humanPlayerCount);
        readUnsigned("humanPlayersMax", humanPlayersMax);
        read("playerNames", [&](const std::string& text) { playerNames = splitList("playerNames", text); });
        readUnsigned("port", port);
        readUnsigned("turn", turn);
        read("versionString", [&](const std::string& text) { versionString = text; });
        read("versionBranch", [&](const std::string& text) { versionBranch = text; });
        read("versionRevision", [&](const std::string& text) { versionRevision = text; });
        read("versionBuild", [&](const std::string& text) { versionBuild = text; });
        read("visibility", [&](const std::string& text) { visibility = parseNumber<std::int32_t>("visibility", text); });
        readUnsigned("worldDataChecksum", worldDataChecksum);
    } catch (const LobbyError& exception) {
        error = std::string("Could not construct ServerInfoMessage from lobbyData: ") + exception.what();
    }
    version = core::Version(versionString, version.getName(), versionBranch, versionRevision, versionBuild);
    return error;
}

ServerInfoMessage::LobbyData ServerInfoMessage::getLobbyData() const
{
    using core::toString;
    LobbyData data;
    data["activeMods"] = joinList(activeMods);
    data["address"] = address;
    data["connectionIDOnRelay"] = toString(static_cast<std::uint32_t>(connectionIDOnRelay));
    data["name"] = name;
    data["humanPlayerCount"] = toString(humanPlayerCount);
    data["humanPlayersMax"] = toString(humanPlayersMax);
    data["playerNames"] = joinList(playerNames);
    data["port"] = toString(port);
    data["turn"] = toString(turn);
    data["versionString"] = version.getString();
    data["versionBranch"] = version.getBranch();
    data["versionRevision"] = version.getRevision();
    data["versionBuild"] = version.getBuild();
    data["visibility"] = toString(visibility);
    data["worldDataChecksum"] = toString(worldDataChecksum);
    return data;
}

void ServerInfoMessage::serialize(core::Packet& packet) const
{
    packet.encode(address);
    packet.encode(static_cast<std::uint8_t>(humanPlayerCount));
    packet.encode(static_cast<std::uint8_t>(humanPlayersMax));
    packet.encode(name);
    packet.encode(playerNames);
    packet.encode(static_cast<std::uint16_t>(port));
    packet.encode(static_cast<std::uint16_t>(connectionIDOnRelay));
    packet.encode(static_cast<std::uint16_t>(turn));
    version.serialize(packet);
    packet.encode(static_cast<std::uint8_t>(visibility));
    if (version >= extendedVersion()) {
        packet.encode(projectName);
        packet.encode(worldDataChecksum);
        packet.encode(activeMods);
    }
    if (version >= reservedVersion()) {
        packet.encode(std::uint64_t(0));
    }
}

bool ServerInfoMessage::decode(core::Packet& packet)
{
    // Read into a fresh record and take it only when it is whole: a list never shows a game
    // with half of its fields from the wire and half from before.
    ServerInfoMessage record;
    std::uint8_t count = 0;
    std::uint8_t places = 0;
    std::uint16_t port16 = 0;
    std::uint16_t relayID = 0;
    std::uint16_t turn16 = 0;
    std::uint8_t visibility8 = 0;
    packet.decode(record.address);
    packet.decode(count);
    packet.decode(places);
    packet.decode(record.name);
    packet.decode(record.playerNames);
    packet.decode(port16);
    packet.decode(relayID);
    packet.decode(turn16);
    if (packet.isValid()) {
        record.version.deserialize(packet);
    }
    packet.decode(visibility8);
    if (packet.isValid() && record.version >= extendedVersion()) {
        packet.decode(record.projectName);
        packet.decode(record.worldDataChecksum);
        packet.decode(record.activeMods);
    }
    if (packet.isValid() && record.version >= reservedVersion()) {
        std::uint64_t reserved = 0;
        packet.decode(reserved);
    }
    if (!packet.isValid()) {
        FERUN_LOG_WARNING("Could not decode ServerInfoMessage: Packet read error.");
        return false;
    }
    activeMods = std::move(record.activeMods);
    address = std::move(record.address);
    connectionIDOnRelay = normalizeRelayID(relayID);
    projectName = std::move(record.projectName);
    visibility = visibility8;
    name = std::move(record.name);
    humanPlayerCount = count;
    humanPlayersMax = places;
    playerNames = std::move(record.playerNames);
    port = port16;
    turn = turn16;
    version = std::move(record.version);
    worldDataChecksum = record.worldDataChecksum;
    return true;
}

void ServerInfoMessage::deserialize(core::Packet& packet) { decode(packet); }

} // namespace ferun::network
