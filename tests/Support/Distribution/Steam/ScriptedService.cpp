#include "Support/Distribution/Steam/ScriptedService.h"

#include "Support/Distribution/Steam/ScriptedSDK.h"

#include <algorithm>
#include <utility>

namespace ferun::distribution::steam {

SteamID ScriptedService::createLobby(ScriptedSDK& owner, SteamID ownerID, LobbyType type, std::int32_t maxMembers)
{
    Lobby lobby;
    lobby.id = nextLobbyID != 0 ? std::exchange(nextLobbyID, 0) : makeLobbyID();
    lobby.owner = ownerID;
    lobby.type = type;
    lobby.maxMembers = maxMembers;
    lobby.members.push_back(&owner);
    const SteamID id = lobby.id;
    lobbies.emplace(id, std::move(lobby));
    return id;
}

ScriptedService::Lobby* ScriptedService::findLobby(SteamID lobbyID)
{
    const auto found = lobbies.find(lobbyID);
    return found != lobbies.end() ? &found->second : nullptr;
}

void ScriptedService::removeLobby(SteamID lobbyID) { lobbies.erase(lobbyID); }

void ScriptedService::setLobbyData(SteamID lobbyID, const std::string& key, const std::string& value)
{
    Lobby* lobby = findLobby(lobbyID);
    if (lobby == nullptr) {
        return;
    }
    const auto found = std::find_if(lobby->data.begin(), lobby->data.end(),
                                    [&](const auto& pair) { return pair.first == key; });
    if (found != lobby->data.end()) {
        found->second = value;
    } else {
        lobby->data.emplace_back(key, value);
    }
}

void ScriptedService::changed(SteamID lobbyID)
{
    if (Lobby* lobby = findLobby(lobbyID)) {
        for (ScriptedSDK* member : lobby->members) {
            member->queueLobbyChange(lobbyID);
        }
    }
}

void ScriptedService::leave(ScriptedSDK& sdk, SteamID lobbyID)
{
    Lobby* lobby = findLobby(lobbyID);
    if (lobby == nullptr) {
        return;
    }
    lobby->members.erase(std::remove(lobby->members.begin(), lobby->members.end(), &sdk), lobby->members.end());
    // The platform keeps no empty lobby.
    if (lobby->members.empty()) {
        lobbies.erase(lobbyID);
    }
}

void ScriptedService::leaveAll(ScriptedSDK& sdk)
{
    std::vector<SteamID> ids;
    for (const auto& [id, lobby] : lobbies) {
        ids.push_back(id);
    }
    for (const SteamID id : ids) {
        leave(sdk, id);
    }
}

PublishedFileID ScriptedService::addItem(Item item)
{
    item.id = ++itemCount;
    const PublishedFileID id = item.id;
    items.emplace(id, std::move(item));
    return id;
}

ScriptedService::Item* ScriptedService::findItem(PublishedFileID id)
{
    const auto found = items.find(id);
    return found != items.end() ? &found->second : nullptr;
}

} // namespace ferun::distribution::steam
