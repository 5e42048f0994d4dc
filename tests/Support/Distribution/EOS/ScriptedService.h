#pragma once

#include "Ferun/Distribution/EOS/SDK.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace ferun::distribution::eos {

class ScriptedSDK;

// The online service as tests script it: accounts, the game's users of them and lobbies,
// shared by the scripted library instances of several players so that a host and the players
// joining it can meet in one test program. Nothing here runs on its own: each player's
// instance delivers what concerns it when its platform ticks.
class ScriptedService {
public:
    struct Lobby {
        std::string id;
        ProductUserID owner;
        PermissionLevel permissionLevel = PermissionLevel::PublicAdvertised;
        std::uint32_t maxMembers = 0;
        bool presenceEnabled = false;
        // In the order they were first set; a key is one exact text.
        std::vector<Attribute> attributes;
        std::vector<std::pair<ScriptedSDK*, ProductUserID>> members;
    };

    // The account of a name, the same for every instance; ids are never 0.
    AccountID getAccount(const std::string& name);
    // The account's user of this game; none until one is created.
    ProductUserID getProductUser(const std::string& accountName) const;
    ProductUserID createProductUser(const std::string& accountName);
    // Gives the account a user of this game without a login (an earlier run made it).
    void addProductUser(const std::string& accountName) { createProductUser(accountName); }
    std::string getAccountName(AccountID account) const;

    std::string createLobby(ScriptedSDK& sdk, const CreateLobbyOptions& options);
    Lobby* findLobby(const std::string& lobbyID);
    void removeLobby(const std::string& lobbyID);
    // Sets an attribute as any member's update would, of any type and length; notifyUpdate
    // then tells the members.
    void setAttribute(const std::string& lobbyID, const Attribute& attribute);
    void removeAttribute(const std::string& lobbyID, const std::string& key);
    // Tells every member but one that the lobby changed.
    void notifyUpdate(const std::string& lobbyID, const ScriptedSDK* except = nullptr);
    // Forgets an instance that goes away.
    void leaveAll(const ScriptedSDK& sdk);

    // Numbers for every handle, unique across the instances.
    std::uint64_t nextHandle() { return ++handleCount; }

private:
    std::map<std::string, AccountID> accounts;
    std::map<std::string, ProductUserID> productUsers;
    std::map<std::string, Lobby> lobbies;
    std::uint64_t handleCount = 0;
    std::uint64_t lobbyCount = 0;
};

} // namespace ferun::distribution::eos
