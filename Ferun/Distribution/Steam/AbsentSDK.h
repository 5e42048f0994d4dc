#pragma once

#include "Ferun/Distribution/Steam/SDK.h"

namespace ferun::distribution::steam {

// The boundary as it stands in a build without the platform's library: start-up fails as on a
// machine where the platform's client is not running, so the game logs that and goes on
// without any feature of the platform. Every other call fails at once and delivers nothing.
class AbsentSDK : public SDK {
public:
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
};

} // namespace ferun::distribution::steam
