#pragma once

#include "Ferun/Distribution/Steam/SDK.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ferun::distribution::steam {

class ScriptedSDK;

// The store platform's servers as tests script them: users, lobbies with their data and
// workshop items, shared by the scripted library instances of several players so that a host
// and the friends who join it meet in one test program. Nothing here runs on its own: each
// player's instance delivers what concerns it inside its own runCallbacks().
class ScriptedService {
public:
    struct Lobby {
        SteamID id = 0;
        SteamID owner = 0;
        LobbyType type = LobbyType::Public;
        std::int32_t maxMembers = 0;
        // In the order the keys were first set; a key is one exact text here, so keys that
        // differ in letter case are different pairs.
        std::vector<std::pair<std::string, std::string>> data;
        std::vector<ScriptedSDK*> members;
    };

    struct Item {
        PublishedFileID id = 0;
        std::string title;
        std::string description;
        std::string folder;
        std::string preview;
        std::string changeNote;
    };

    // Ids of the platform's valid forms: individual users, and lobbies as chat rooms.
    SteamID makeUserID() { return userIDBase + ++userCount; }
    SteamID makeLobbyID() { return lobbyIDBase + ++lobbyCount; }

    SteamID createLobby(ScriptedSDK& owner, SteamID ownerID, LobbyType type, std::int32_t maxMembers);
    // The id the next lobby made takes instead of a new one: for a lobby that is named before it
    // exists (on a command line, say), with an id from makeLobbyID.
    void setNextLobbyID(SteamID id) { nextLobbyID = id; }
    Lobby* findLobby(SteamID lobbyID);
    void removeLobby(SteamID lobbyID);
    // Sets a pair of any length as the owner's client would write it; changed() then tells the
    // members.
    void setLobbyData(SteamID lobbyID, const std::string& key, const std::string& value);
    // Tells every member that the lobby's data changed, once per frame of each.
    void changed(SteamID lobbyID);
    void leave(ScriptedSDK& sdk, SteamID lobbyID);
    // Forgets an instance that goes away.
    void leaveAll(ScriptedSDK& sdk);

    PublishedFileID addItem(Item item);
    Item* findItem(PublishedFileID id);
    void removeItem(PublishedFileID id) { items.erase(id); }

    // Numbers for calls and handles, unique across the instances.
    std::uint64_t nextHandle() { return ++handleCount; }

private:
    // Universe 1, individual account type with the desktop instance.
    static constexpr SteamID userIDBase = 0x0110000100000000ull;
    // Universe 1, chat account type with the lobby instance flag.
    static constexpr SteamID lobbyIDBase = 0x0182000000000000ull;

    std::map<SteamID, Lobby> lobbies;
    std::map<PublishedFileID, Item> items;
    std::uint64_t handleCount = 0;
    std::uint64_t userCount = 0;
    std::uint64_t lobbyCount = 0;
    SteamID nextLobbyID = 0;
    PublishedFileID itemCount = 1000;
};

} // namespace ferun::distribution::steam
