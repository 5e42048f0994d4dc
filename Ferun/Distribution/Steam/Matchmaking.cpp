#include "Ferun/Distribution/Steam/Matchmaking.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Distribution/Steam/Steam.h"

#include <array>
#include <charconv>

namespace ferun::distribution::steam {

using ferun::core::logger;
using ferun::core::toString;

namespace {

std::string quoted(SteamID id) { return "\"" + toString(static_cast<unsigned long long>(id)) + "\""; }

std::string number(std::int32_t value) { return toString(static_cast<int>(value)); }

} // namespace

Matchmaking::Matchmaking(Steam& steam)
    : steam(steam),
      valueBuffer(lobbyValueBufferSize),
      lobbyCreated(steam.getSDK(), [this](const LobbyCreated& record) { onLobbyCreated(record); }),
      lobbyDataUpdated(steam.getSDK(), [this](const LobbyDataUpdate& record) { onLobbyDataUpdated(record); }),
      lobbyEntered(steam.getSDK(), [this](const LobbyEnter& record) { onLobbyEntered(record); }),
      gameLobbyJoinRequested(steam.getSDK(),
                             [this](const GameLobbyJoinRequested& record) { onGameLobbyJoinRequested(record); })
{
}

LobbyType Matchmaking::getLobbyType(LobbyVisibility visibility)
{
    switch (visibility) {
    case LobbyVisibility::FriendsOnly:
        return LobbyType::FriendsOnly;
    case LobbyVisibility::Private:
        return LobbyType::Private;
    case LobbyVisibility::Public:
        return LobbyType::Public;
    }
    return LobbyType::Invisible;
}

bool Matchmaking::isValidSteamID(SteamID id)
{
    const std::uint64_t account = id & 0xFFFFFFFFu;
    const std::uint64_t instance = (id >> 32) & 0xFFFFFu;
    const std::uint64_t type = (id >> 52) & 0xFu;
    const std::uint64_t universe = id >> 56;
    if (type < 1 || type > 10 || universe < 1 || universe > 4) {
        return false;
    }
    switch (type) {
    case 1:
        return account != 0 && instance <= 4;
    case 7:
        return account != 0 && instance == 0;
    case 3:
        return account != 0;
    default:
        return true;
    }
}

void Matchmaking::createLobby(LobbyVisibility visibility, int maxMembers)
{
    logger.log("[Steam] Creating lobby (visibility = " + number(static_cast<std::int32_t>(visibility)) +
               ", maxMembers = " + number(maxMembers) + ").");
    FERUN_ASSERT(lobbyID == 0);
    FERUN_ASSERT(lobbyData.empty());
    steam.getSDK().createLobby(getLobbyType(visibility), maxMembers);
}

void Matchmaking::onLobbyCreated(const LobbyCreated& record)
{
    if (record.result != resultOK) {
        FERUN_LOG_WARNING("[Steam] Failed creating lobby " + quoted(record.lobbyID) + ": " + number(record.result) +
                          ".");
        return;
    }
    lobbyID = record.lobbyID;
    logger.log("[Steam] Created lobby " + quoted(lobbyID) + ".");
    getListeners().send(MatchmakingLobbyCreatedMessage());
}

void Matchmaking::joinLobby(SteamID wantedID)
{
    logger.log("[Steam] Joining lobby " + quoted(wantedID) + ".");
    steam.getSDK().joinLobby(wantedID);
}

void Matchmaking::onLobbyEntered(const LobbyEnter& record)
{
    lobbyData.clear();
    if (record.response != enterResponseSuccess) {
        FERUN_LOG_WARNING("[Steam] Failed joining lobby " + quoted(record.lobbyID) + ": " +
                          toString(static_cast<unsigned int>(record.response)) + ".");
        return;
    }
    logger.log("[Steam] Joined lobby " + quoted(record.lobbyID) + ".");
    LobbyData data;
    std::string problem = readLobbyData(record.lobbyID, data);
    if (problem.empty()) {
        problem = checkLobbyData(data);
    }
    if (!problem.empty()) {
        FERUN_LOG_WARNING("[Steam] Dropped lobby " + quoted(record.lobbyID) + ": " + problem);
        if (record.lobbyID == lobbyID) {
            leaveLobby();
        } else {
            leaveOnPlatform(record.lobbyID);
        }
        return;
    }
    // The lobby left behind would stay on the platform under this player, out of reach of any
    // later leaveLobby.
    if (lobbyID != 0 && lobbyID != record.lobbyID) {
        leaveOnPlatform(lobbyID);
    }
    lobbyData = std::move(data);
    lobbyID = record.lobbyID;
    getListeners().send(MatchmakingLobbyJoinedMessage());
}

void Matchmaking::leaveLobby()
{
    if (lobbyID == 0) {
        return;
    }
    leaveOnPlatform(lobbyID);
    lobbyID = 0;
    lobbyData.clear();
    getListeners().send(MatchmakingLobbyLeftMessage());
}

void Matchmaking::leaveOnPlatform(SteamID id)
{
    logger.log("[Steam] Leaving lobby " + quoted(id) + ".");
    steam.getSDK().leaveLobby(id);
    logger.log("[Steam] Left lobby " + quoted(id) + ".");
}

void Matchmaking::onGameLobbyJoinRequested(const GameLobbyJoinRequested& record)
{
    logger.log("[Steam] Accepted lobby join request.");
    joinLobby(record.lobbyID);
}

void Matchmaking::joinLobbyFromCommandLine(const std::vector<std::string>& arguments)
{
    for (std::size_t index = 0; index + 1 < arguments.size(); ++index) {
        if (arguments[index] != "+connect_lobby") {
            continue;
        }
        // Digits only, and no more than 64 bits hold: anything else names no lobby.
        const std::string& text = arguments[index + 1];
        SteamID id = 0;
        const char* end = text.data() + text.size();
        const std::from_chars_result result = std::from_chars(text.data(), end, id, 10);
        if (text.empty() || result.ec != std::errc() || result.ptr != end) {
            FERUN_LOG_WARNING("[Steam] The lobby to join on the command line is not a decimal number.");
            return;
        }
        joinLobby(id);
        return;
    }
}

void Matchmaking::requestFriendsOnlyLobbyData()
{
    logger.log("[Steam] Requesting friends only lobby data ...");
    SDK& sdk = steam.getSDK();
    const std::int32_t count = sdk.getFriendCount(friendFlagImmediate);
    for (std::int32_t index = 0; index < count; ++index) {
        const SteamID friendID = sdk.getFriendByIndex(index, friendFlagImmediate);
        FriendGameInfo game;
        if (!sdk.getFriendGamePlayed(friendID, game)) {
            continue;
        }
        if ((game.gameID & 0xFFFFFFu) != steam.getAppID() || !isValidSteamID(game.lobbyID)) {
            continue;
        }
        if (!sdk.requestLobbyData(game.lobbyID)) {
            FERUN_LOG_WARNING("[Steam] Failed requesting lobby " + quoted(game.lobbyID) + " data.");
        }
    }
}

void Matchmaking::onLobbyDataUpdated(const LobbyDataUpdate& record)
{
    if (!record.success) {
        FERUN_LOG_WARNING("[Steam] RequestLobbyData() called on a lobby that no longer exists.");
        return;
    }
    LobbyData data;
    std::string problem = readLobbyData(record.lobbyID, data);
    if (problem.empty()) {
        // Only lobbies open to friends are listed; the others are not looked at further.
        const auto visibility = data.find("visibility");
        if (visibility == data.end() || visibility->second != "0") {
            return;
        }
        problem = checkLobbyData(data);
    }
    if (!problem.empty()) {
        FERUN_LOG_WARNING("[Steam] Dropped lobby " + quoted(record.lobbyID) + ": " + problem);
        return;
    }
    getListeners().send(MatchmakingLobbyDataUpdatedMessage(record.lobbyID, std::move(data)));
}

std::string Matchmaking::readLobbyData(SteamID id, LobbyData& data)
{
    SDK& sdk = steam.getSDK();
    const std::int32_t count = sdk.getLobbyDataCount(id);
    if (count > ferun::core::limits::maxSteamLobbyDataPairs) {
        return "it holds " + number(count) + " pairs of data, more than " +
               toString(static_cast<long long>(ferun::core::limits::maxSteamLobbyDataPairs)) + ".";
    }
    std::array<char, lobbyKeyBufferSize> key{};
    char* value = valueBuffer.data();
    for (std::int32_t index = 0; index < count; ++index) {
        if (!sdk.getLobbyDataByIndex(id, index, key.data(), static_cast<std::int32_t>(key.size()), value,
                                     static_cast<std::int32_t>(valueBuffer.size()))) {
            continue;
        }
        // The library ends both texts with a zero byte; a buffer filled to its end is cut there.
        key.back() = '\0';
        valueBuffer.back() = '\0';
        data.emplace(std::string(key.data()), std::string(value));
    }
    return {};
}

std::string Matchmaking::checkLobbyData(const LobbyData& data) const
{
    return lobbyDataCheck ? lobbyDataCheck(data) : std::string();
}

void Matchmaking::setLobbyData(const LobbyData& data)
{
    if (&data != &lobbyData) {
        lobbyData = data;
    }
    SDK& sdk = steam.getSDK();
    for (const auto& [key, value] : lobbyData) {
        if (!sdk.setLobbyData(lobbyID, key, value)) {
            FERUN_LOG_WARNING("Failed setting lobby data: " + key + ": " + value);
        }
    }
}

void Matchmaking::setLobbyVisibility(LobbyVisibility visibility)
{
    if (!steam.getSDK().setLobbyType(lobbyID, getLobbyType(visibility))) {
        FERUN_LOG_WARNING("[Steam] Failed setting lobby visibility: " + number(static_cast<std::int32_t>(visibility)));
    }
}

void Matchmaking::showInviteDialog() { steam.getSDK().activateGameOverlayInviteDialog(lobbyID); }

} // namespace ferun::distribution::steam
