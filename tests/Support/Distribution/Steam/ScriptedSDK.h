#pragma once

#include "Ferun/Distribution/Steam/SDK.h"
#include "Support/Distribution/Steam/ScriptedService.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ferun::distribution::steam {

// One player's library as tests script it. Calls act on the shared service at once, and the
// notifications and call results they cause wait in a queue that only runCallbacks() empties,
// as the real library does. Each call leaves one line in the call record; the next calls of a
// kind can be made to fail; statistics can be read and written only after they were received.
class ScriptedSDK : public SDK {
public:
    struct Friend {
        SteamID id = 0;
        // Whether the friend plays anything now.
        bool playing = true;
        GameID gameID = 0;
        SteamID lobbyID = 0;
    };

    explicit ScriptedSDK(std::shared_ptr<ScriptedService> service = std::make_shared<ScriptedService>());
    ~ScriptedSDK() override;

    ScriptedService& getService() const { return *service; }
    SteamID getUserID() const { return userID; }
    bool isRunning() const { return running; }

    // The player's side. By default the client runs, the user is logged on, the game's
    // language is "english" and the player is called "Player".
    void setClientRunning(bool value) { clientRunning = value; }
    void setAppID(AppID value) { appID = value; }
    void setLanguage(const std::string& value) { language = value; }
    void setPersonaName(const std::string& value) { personaName = value; }
    void setLoggedOn(bool value) { loggedOnValue = value; }
    void addFriend(const Friend& value) { friends.push_back(value); }
    // Statistics and achievements the game has on the platform; others cannot be read or set.
    void addStat(const std::string& name, std::int32_t value) { stats[name] = value; }
    void addAchievement(const std::string& name, bool achieved) { achievements[name] = achieved; }
    void subscribe(PublishedFileID item) { subscriptions.push_back(item); }

    // What the platform holds now.
    std::int32_t getStatValue(const std::string& name) const;
    bool isAchieved(const std::string& name) const;
    // The statistics and achievements as the last store wrote them.
    const std::map<std::string, std::int32_t>& getStoredStats() const { return storedStats; }
    const std::map<std::string, bool>& getStoredAchievements() const { return storedAchievements; }
    const std::map<std::string, std::string>& getRichPresence() const { return richPresence; }
    WarningMessageHook getWarningMessageHook() const { return warningHook; }

    // The next calls of that kind (the call record's first word) fail: calls that answer at
    // once answer false or nothing; creation and entry of lobbies and the calls with a call
    // result answer with the result (an entry with it as its response). "userStatsReceived"
    // and "userStatsStored" make the next statistics request or store arrive with the result.
    // With ioFailure, a call result arrives with its I/O-failure flag set.
    void failNext(const std::string& call, Result result = resultFail, bool ioFailure = false);

    // The next query's completion reports that many results whatever it asked for, as a
    // platform at fault might; the results that can be read stay those of the items asked for.
    void overstateNextQueryResults(std::uint32_t count) { overstatedResults = count; }

    // The platform's side, delivered with the next runCallbacks().
    void sendWarning(int severity, const std::string& text);
    void acceptJoinRequest(SteamID lobbyID);
    template <typename Record>
    void queueNotification(const Record& record)
    {
        pending.push_back([this, record] { deliver(record); });
    }
    // Called by the service for a lobby this player is in; once per frame and lobby.
    void queueLobbyChange(SteamID lobbyID);

    const std::vector<std::string>& getCalls() const { return calls; }
    // The calls whose record starts with the text.
    std::vector<std::string> getCalls(const std::string& prefix) const;
    void clearCalls() { calls.clear(); }
    std::size_t getPendingCount() const { return pending.size(); }
    // Call results that arrived for a call nobody waited for any more.
    std::size_t getDroppedResultCount() const { return droppedResults; }

    bool init() override;
    void runCallbacks() override;
    void shutdown() override;

    void setWarningMessageHook(WarningMessageHook hook) override;
    AppID getAppID() override;

    std::string getCurrentGameLanguage() override;
    bool markContentCorrupt(bool missingFilesOnly) override;

    std::uint32_t getNumSubscribedItems() override;
    std::uint32_t getSubscribedItems(PublishedFileID* items, std::uint32_t maxEntries) override;
    bool getItemInstallInfo(PublishedFileID item, std::uint64_t& sizeOnDisk, char* folder, std::uint32_t folderSize,
                            std::uint32_t& timestamp) override;
    UGCQueryHandle createQueryUGCDetailsRequest(const PublishedFileID* items, std::uint32_t count) override;
    CallID sendQueryUGCRequest(UGCQueryHandle query) override;
    bool getQueryUGCResult(UGCQueryHandle query, std::uint32_t index, UGCDetails& details) override;
    bool releaseQueryUGCRequest(UGCQueryHandle query) override;
    CallID createItem(AppID app, std::int32_t fileType) override;
    UGCUpdateHandle startItemUpdate(AppID app, PublishedFileID item) override;
    bool setItemContent(UGCUpdateHandle update, const std::string& folder) override;
    bool setItemTitle(UGCUpdateHandle update, const std::string& title) override;
    bool setItemPreview(UGCUpdateHandle update, const std::string& file) override;
    CallID submitItemUpdate(UGCUpdateHandle update, const std::string& changeNote) override;

    std::string getPersonaName() override;
    bool setRichPresence(const std::string& key, const std::optional<std::string>& value) override;
    void clearRichPresence() override;
    std::int32_t getFriendCount(std::int32_t flags) override;
    SteamID getFriendByIndex(std::int32_t index, std::int32_t flags) override;
    bool getFriendGamePlayed(SteamID friendID, FriendGameInfo& info) override;
    void activateGameOverlayInviteDialog(SteamID lobbyID) override;

    CallID createLobby(LobbyType type, std::int32_t maxMembers) override;
    CallID joinLobby(SteamID lobbyID) override;
    void leaveLobby(SteamID lobbyID) override;
    std::int32_t getLobbyDataCount(SteamID lobbyID) override;
    bool getLobbyDataByIndex(SteamID lobbyID, std::int32_t index, char* key, std::int32_t keySize, char* value,
                             std::int32_t valueSize) override;
    bool setLobbyData(SteamID lobbyID, const std::string& key, const std::string& value) override;
    bool setLobbyType(SteamID lobbyID, LobbyType type) override;
    bool requestLobbyData(SteamID lobbyID) override;

    bool loggedOn() override;

    bool requestCurrentStats() override;
    bool getStat(const std::string& name, std::int32_t& value) override;
    bool setStat(const std::string& name, std::int32_t value) override;
    bool getAchievement(const std::string& name, bool& achieved) override;
    bool setAchievement(const std::string& name) override;
    bool storeStats() override;

private:
    struct Failure {
        Result result = resultFail;
        bool ioFailure = false;
    };
    struct Query {
        std::vector<PublishedFileID> items;
    };
    struct Update {
        PublishedFileID item = 0;
        ScriptedService::Item changes;
    };

    // Records the call; false once the library was shut down.
    bool call(std::string line);
    // The failure waiting for the call, if any.
    bool takeFailure(const std::string& name, Failure& failure);
    bool failsNow(const std::string& name);
    // One change of a workshop item's update, applied when the update is submitted.
    bool changeItem(UGCUpdateHandle update, const std::string& name, std::string ScriptedService::Item::*field,
                    const std::string& value);
    template <typename Record>
    CallID queueResult(const Record& record, bool ioFailure = false);
    GameID getGameID() const { return appID; }

    std::shared_ptr<ScriptedService> service;
    SteamID userID;
    bool clientRunning = true;
    bool running = false;
    AppID appID = 2410;
    std::string language = "english";
    std::string personaName = "Player";
    bool loggedOnValue = true;
    WarningMessageHook warningHook = nullptr;
    std::vector<Friend> friends;
    std::map<std::string, std::string> richPresence;
    bool statsReceived = false;
    std::map<std::string, std::int32_t> stats;
    std::map<std::string, bool> achievements;
    std::map<std::string, std::int32_t> storedStats;
    std::map<std::string, bool> storedAchievements;
    std::vector<PublishedFileID> subscriptions;
    std::map<UGCQueryHandle, Query> queries;
    std::map<UGCUpdateHandle, Update> updates;

    std::map<std::string, std::deque<Failure>> failures;
    std::vector<std::string> calls;
    std::vector<std::function<void()>> pending;
    std::set<SteamID> changedLobbies;
    std::size_t droppedResults = 0;
    std::optional<std::uint32_t> overstatedResults;
};

} // namespace ferun::distribution::steam
