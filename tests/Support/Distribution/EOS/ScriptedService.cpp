#include "Support/Distribution/EOS/ScriptedService.h"

#include "Support/Distribution/EOS/ScriptedSDK.h"

#include <algorithm>

namespace ferun::distribution::eos {

AccountID ScriptedService::getAccount(const std::string& name)
{
    const auto found = accounts.find(name);
    if (found != accounts.end()) {
        return found->second;
    }
    const AccountID account{nextHandle()};
    accounts.emplace(name, account);
    return account;
}

std::string ScriptedService::getAccountName(AccountID account) const
{
    for (const auto& [name, id] : accounts) {
        if (id == account) {
            return name;
        }
    }
    return {};
}

ProductUserID ScriptedService::getProductUser(const std::string& accountName) const
{
    const auto found = productUsers.find(accountName);
    return found == productUsers.end() ? ProductUserID{} : found->second;
}

ProductUserID ScriptedService::createProductUser(const std::string& accountName)
{
    ProductUserID& user = productUsers[accountName];
    if (!user) {
        user = ProductUserID{nextHandle()};
    }
    return user;
}

std::string ScriptedService::createLobby(ScriptedSDK& sdk, const CreateLobbyOptions& options)
{
    Lobby lobby;
    lobby.id = "lobby-" + std::to_string(++lobbyCount);
    lobby.owner = options.localUser;
    lobby.permissionLevel = options.permissionLevel;
    lobby.maxMembers = options.maxMembers;
    lobby.presenceEnabled = options.presenceEnabled;
    lobby.members.emplace_back(&sdk, options.localUser);
    const std::string id = lobby.id;
    lobbies.emplace(id, std::move(lobby));
    return id;
}

ScriptedService::Lobby* ScriptedService::findLobby(const std::string& lobbyID)
{
    const auto found = lobbies.find(lobbyID);
    return found == lobbies.end() ? nullptr : &found->second;
}

void ScriptedService::removeLobby(const std::string& lobbyID) { lobbies.erase(lobbyID); }

void ScriptedService::setAttribute(const std::string& lobbyID, const Attribute& attribute)
{
    Lobby* lobby = findLobby(lobbyID);
    if (lobby == nullptr) {
        return;
    }
    const auto found = std::find_if(lobby->attributes.begin(), lobby->attributes.end(),
                                    [&](const Attribute& held) { return held.key == attribute.key; });
    if (found != lobby->attributes.end()) {
        *found = attribute;
    } else {
        lobby->attributes.push_back(attribute);
    }
}

void ScriptedService::removeAttribute(const std::string& lobbyID, const std::string& key)
{
    Lobby* lobby = findLobby(lobbyID);
    if (lobby != nullptr) {
        std::erase_if(lobby->attributes, [&](const Attribute& held) { return held.key == key; });
    }
}

void ScriptedService::notifyUpdate(const std::string& lobbyID, const ScriptedSDK* except)
{
    Lobby* lobby = findLobby(lobbyID);
    if (lobby == nullptr) {
        return;
    }
    for (const auto& [member, user] : lobby->members) {
        if (member != except) {
            member->queueLobbyUpdate(lobbyID);
        }
    }
}

void ScriptedService::leaveAll(const ScriptedSDK& sdk)
{
    for (auto& [id, lobby] : lobbies) {
        std::erase_if(lobby.members, [&](const auto& member) { return member.first == &sdk; });
    }
}

} // namespace ferun::distribution::eos
