#include "Ferun/Distribution/Steam/AbsentSDK.h"

namespace ferun::distribution::steam {

namespace {

// Texts copied out stay empty strings.
void clear(char* buffer, std::size_t size)
{
    if (buffer != nullptr && size > 0) {
        buffer[0] = '\0';
    }
}

} // namespace

bool AbsentSDK::init() { return false; }
void AbsentSDK::runCallbacks() {}
void AbsentSDK::shutdown() {}

void AbsentSDK::setWarningMessageHook(WarningMessageHook) {}
AppID AbsentSDK::getAppID() { return 0; }

std::string AbsentSDK::getCurrentGameLanguage() { return {}; }
bool AbsentSDK::markContentCorrupt(bool) { return false; }

std::uint32_t AbsentSDK::getNumSubscribedItems() { return 0; }
std::uint32_t AbsentSDK::getSubscribedItems(PublishedFileID*, std::uint32_t) { return 0; }
bool AbsentSDK::getItemInstallInfo(PublishedFileID, std::uint64_t& sizeOnDisk, char* folder, std::uint32_t folderSize,
                                   std::uint32_t& timestamp)
{
    sizeOnDisk = 0;
    timestamp = 0;
    clear(folder, folderSize);
    return false;
}
UGCQueryHandle AbsentSDK::createQueryUGCDetailsRequest(const PublishedFileID*, std::uint32_t) { return 0; }
CallID AbsentSDK::sendQueryUGCRequest(UGCQueryHandle) { return noCall; }
bool AbsentSDK::getQueryUGCResult(UGCQueryHandle, std::uint32_t, UGCDetails&) { return false; }
bool AbsentSDK::releaseQueryUGCRequest(UGCQueryHandle) { return false; }
CallID AbsentSDK::createItem(AppID, std::int32_t) { return noCall; }
UGCUpdateHandle AbsentSDK::startItemUpdate(AppID, PublishedFileID) { return 0; }
bool AbsentSDK::setItemContent(UGCUpdateHandle, const std::string&) { return false; }
bool AbsentSDK::setItemTitle(UGCUpdateHandle, const std::string&) { return false; }
bool AbsentSDK::setItemPreview(UGCUpdateHandle, const std::string&) { return false; }
CallID AbsentSDK::submitItemUpdate(UGCUpdateHandle, const std::string&) { return noCall; }

std::string AbsentSDK::getPersonaName() { return {}; }
bool AbsentSDK::setRichPresence(const std::string&, const std::optional<std::string>&) { return false; }
void AbsentSDK::clearRichPresence() {}
std::int32_t AbsentSDK::getFriendCount(std::int32_t) { return 0; }
SteamID AbsentSDK::getFriendByIndex(std::int32_t, std::int32_t) { return 0; }
bool AbsentSDK::getFriendGamePlayed(SteamID, FriendGameInfo&) { return false; }
void AbsentSDK::activateGameOverlayInviteDialog(SteamID) {}

CallID AbsentSDK::createLobby(LobbyType, std::int32_t) { return noCall; }
CallID AbsentSDK::joinLobby(SteamID) { return noCall; }
void AbsentSDK::leaveLobby(SteamID) {}
std::int32_t AbsentSDK::getLobbyDataCount(SteamID) { return 0; }
bool AbsentSDK::getLobbyDataByIndex(SteamID, std::int32_t, char* key, std::int32_t keySize, char* value,
                                    std::int32_t valueSize)
{
    clear(key, keySize > 0 ? static_cast<std::size_t>(keySize) : 0);
    clear(value, valueSize > 0 ? static_cast<std::size_t>(valueSize) : 0);
    return false;
}
bool AbsentSDK::setLobbyData(SteamID, const std::string&, const std::string&) { return false; }
bool AbsentSDK::setLobbyType(SteamID, LobbyType) { return false; }
bool AbsentSDK::requestLobbyData(SteamID) { return false; }

bool AbsentSDK::loggedOn() { return false; }

bool AbsentSDK::requestCurrentStats() { return false; }
bool AbsentSDK::getStat(const std::string&, std::int32_t&) { return false; }
bool AbsentSDK::setStat(const std::string&, std::int32_t) { return false; }
bool AbsentSDK::getAchievement(const std::string&, bool&) { return false; }
bool AbsentSDK::setAchievement(const std::string&) { return false; }
bool AbsentSDK::storeStats() { return false; }

} // namespace ferun::distribution::steam
