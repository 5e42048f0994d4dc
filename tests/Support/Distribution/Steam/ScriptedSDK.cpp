#include "Support/Distribution/Steam/ScriptedSDK.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace ferun::distribution::steam {

namespace {

std::string numberText(std::uint64_t value) { return std::to_string(value); }

std::string type(LobbyType value) { return std::to_string(static_cast<std::int32_t>(value)); }

// As the library copies a text into a caller's buffer: cut to fit, always with its zero byte.
void copyOut(const std::string& text, char* buffer, std::int64_t size)
{
    if (buffer == nullptr || size <= 0) {
        return;
    }
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

} // namespace

ScriptedSDK::ScriptedSDK(std::shared_ptr<ScriptedService> service)
    : service(std::move(service)), userID(this->service->makeUserID())
{
}

ScriptedSDK::~ScriptedSDK() { service->leaveAll(*this); }

void ScriptedSDK::failNext(const std::string& name, Result result, bool ioFailure)
{
    failures[name].push_back(Failure{result, ioFailure});
}

bool ScriptedSDK::takeFailure(const std::string& name, Failure& failure)
{
    const auto found = failures.find(name);
    if (found == failures.end() || found->second.empty()) {
        return false;
    }
    failure = found->second.front();
    found->second.pop_front();
    return true;
}

bool ScriptedSDK::failsNow(const std::string& name)
{
    Failure failure;
    return takeFailure(name, failure);
}

bool ScriptedSDK::call(std::string line)
{
    calls.push_back(std::move(line));
    return running;
}

std::vector<std::string> ScriptedSDK::getCalls(const std::string& prefix) const
{
    std::vector<std::string> found;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(found),
                 [&](const std::string& line) { return line.compare(0, prefix.size(), prefix) == 0; });
    return found;
}

template <typename Record>
CallID ScriptedSDK::queueResult(const Record& record, bool ioFailure)
{
    const CallID id = service->nextHandle();
    pending.push_back([this, id, record, ioFailure] {
        if (!complete(id, record, ioFailure)) {
            ++droppedResults;
        }
    });
    return id;
}

void ScriptedSDK::sendWarning(int severity, const std::string& text)
{
    pending.push_back([this, severity, text] {
        if (warningHook != nullptr) {
            warningHook(severity, text.c_str());
        }
    });
}

void ScriptedSDK::acceptJoinRequest(SteamID lobbyID) { queueNotification(GameLobbyJoinRequested{lobbyID}); }

void ScriptedSDK::queueLobbyChange(SteamID lobbyID)
{
    if (!changedLobbies.insert(lobbyID).second) {
        return;
    }
    pending.push_back([this, lobbyID] {
        changedLobbies.erase(lobbyID);
        deliver(LobbyDataUpdate{lobbyID, true});
    });
}

std::int32_t ScriptedSDK::getStatValue(const std::string& name) const
{
    const auto found = stats.find(name);
    return found != stats.end() ? found->second : 0;
}

bool ScriptedSDK::isAchieved(const std::string& name) const
{
    const auto found = achievements.find(name);
    return found != achievements.end() && found->second;
}

// --- Start-up ------------------------------------------------------------------------------

bool ScriptedSDK::init()
{
    calls.push_back("init");
    running = clientRunning;
    return running;
}

void ScriptedSDK::runCallbacks()
{
    if (pending.empty() || !running) {
        return;
    }
    // What the handlers cause waits for the next frame.
    std::vector<std::function<void()>> now;
    now.swap(pending);
    for (const std::function<void()>& step : now) {
        if (!running) {
            break;
        }
        step();
    }
}

void ScriptedSDK::shutdown()
{
    call("shutdown");
    running = false;
    pending.clear();
    changedLobbies.clear();
}

void ScriptedSDK::setWarningMessageHook(WarningMessageHook hook)
{
    if (call("setWarningMessageHook")) {
        warningHook = hook;
    }
}

AppID ScriptedSDK::getAppID() { return call("getAppID") ? appID : 0; }

std::string ScriptedSDK::getCurrentGameLanguage() { return call("getCurrentGameLanguage") ? language : std::string(); }

bool ScriptedSDK::markContentCorrupt(bool missingFilesOnly)
{
    return call("markContentCorrupt " + std::string(missingFilesOnly ? "1" : "0")) &&
           !failsNow("markContentCorrupt");
}

// --- Workshop ------------------------------------------------------------------------------

std::uint32_t ScriptedSDK::getNumSubscribedItems()
{
    return call("getNumSubscribedItems") ? static_cast<std::uint32_t>(subscriptions.size()) : 0;
}

std::uint32_t ScriptedSDK::getSubscribedItems(PublishedFileID* items, std::uint32_t maxEntries)
{
    if (!call("getSubscribedItems " + numberText(maxEntries)) || items == nullptr) {
        return 0;
    }
    const std::uint32_t count = std::min(maxEntries, static_cast<std::uint32_t>(subscriptions.size()));
    std::copy_n(subscriptions.begin(), count, items);
    return count;
}

bool ScriptedSDK::getItemInstallInfo(PublishedFileID item, std::uint64_t& sizeOnDisk, char* folder,
                                     std::uint32_t folderSize, std::uint32_t& timestamp)
{
    sizeOnDisk = 0;
    timestamp = 0;
    copyOut({}, folder, folderSize);
    const ScriptedService::Item* found = service->findItem(item);
    if (!call("getItemInstallInfo " + numberText(item)) || found == nullptr || found->folder.empty() ||
        std::find(subscriptions.begin(), subscriptions.end(), item) == subscriptions.end()) {
        return false;
    }
    copyOut(found->folder, folder, folderSize);
    sizeOnDisk = 1;
    return true;
}

UGCQueryHandle ScriptedSDK::createQueryUGCDetailsRequest(const PublishedFileID* items, std::uint32_t count)
{
    if (!call("createQueryUGCDetailsRequest " + numberText(count)) || items == nullptr || count == 0 ||
        failsNow("createQueryUGCDetailsRequest")) {
        return 0;
    }
    const UGCQueryHandle handle = service->nextHandle();
    queries[handle].items.assign(items, items + count);
    return handle;
}

CallID ScriptedSDK::sendQueryUGCRequest(UGCQueryHandle query)
{
    const auto found = queries.find(query);
    if (!call("sendQueryUGCRequest " + numberText(query)) || found == queries.end()) {
        return noCall;
    }
    Failure failure;
    if (takeFailure("sendQueryUGCRequest", failure)) {
        return queueResult(UGCQueryCompleted{query, failure.result, 0}, failure.ioFailure);
    }
    const auto count = std::count_if(found->second.items.begin(), found->second.items.end(),
                                     [&](PublishedFileID item) { return service->findItem(item) != nullptr; });
    const std::uint32_t reported = overstatedResults.value_or(static_cast<std::uint32_t>(count));
    overstatedResults.reset();
    return queueResult(UGCQueryCompleted{query, resultOK, reported});
}

bool ScriptedSDK::getQueryUGCResult(UGCQueryHandle query, std::uint32_t index, UGCDetails& details)
{
    const auto found = queries.find(query);
    if (!call("getQueryUGCResult " + numberText(query) + " " + numberText(index)) || found == queries.end() ||
        index >= found->second.items.size()) {
        return false;
    }
    const ScriptedService::Item* item = service->findItem(found->second.items[index]);
    details = {};
    details.result = item != nullptr ? resultOK : resultFileNotFound;
    if (item != nullptr) {
        details.title = item->title;
        details.description = item->description;
    }
    return true;
}

bool ScriptedSDK::releaseQueryUGCRequest(UGCQueryHandle query)
{
    return call("releaseQueryUGCRequest " + numberText(query)) && queries.erase(query) != 0;
}

CallID ScriptedSDK::createItem(AppID app, std::int32_t fileType)
{
    if (!call("createItem " + numberText(app) + " " + std::to_string(fileType))) {
        return noCall;
    }
    Failure failure;
    if (takeFailure("createItem", failure)) {
        return queueResult(CreateItemResult{failure.result, 0}, failure.ioFailure);
    }
    return queueResult(CreateItemResult{resultOK, service->addItem({})});
}

UGCUpdateHandle ScriptedSDK::startItemUpdate(AppID app, PublishedFileID item)
{
    if (!call("startItemUpdate " + numberText(app) + " " + numberText(item))) {
        return 0;
    }
    const UGCUpdateHandle handle = service->nextHandle();
    updates[handle].item = item;
    return handle;
}

bool ScriptedSDK::changeItem(UGCUpdateHandle update, const std::string& name,
                             std::string ScriptedService::Item::*field, const std::string& value)
{
    const auto found = updates.find(update);
    if (!call(name + " " + numberText(update) + " " + value) || found == updates.end()) {
        return false;
    }
    found->second.changes.*field = value;
    return true;
}

bool ScriptedSDK::setItemContent(UGCUpdateHandle update, const std::string& folder)
{
    return changeItem(update, "setItemContent", &ScriptedService::Item::folder, folder);
}

bool ScriptedSDK::setItemTitle(UGCUpdateHandle update, const std::string& title)
{
    return changeItem(update, "setItemTitle", &ScriptedService::Item::title, title);
}

bool ScriptedSDK::setItemPreview(UGCUpdateHandle update, const std::string& file)
{
    return changeItem(update, "setItemPreview", &ScriptedService::Item::preview, file);
}

CallID ScriptedSDK::submitItemUpdate(UGCUpdateHandle update, const std::string& changeNote)
{
    const auto found = updates.find(update);
    if (!call("submitItemUpdate " + numberText(update) + " " + changeNote) || found == updates.end()) {
        return noCall;
    }
    const Update submitted = found->second;
    updates.erase(found);
    Failure failure;
    if (takeFailure("submitItemUpdate", failure)) {
        return queueResult(SubmitItemUpdateResult{failure.result}, failure.ioFailure);
    }
    ScriptedService::Item* item = service->findItem(submitted.item);
    if (item == nullptr) {
        return queueResult(SubmitItemUpdateResult{resultFileNotFound});
    }
    item->folder = submitted.changes.folder;
    item->title = submitted.changes.title;
    item->preview = submitted.changes.preview;
    item->changeNote = changeNote;
    return queueResult(SubmitItemUpdateResult{resultOK});
}

// --- Friends -------------------------------------------------------------------------------

std::string ScriptedSDK::getPersonaName() { return call("getPersonaName") ? personaName : std::string(); }

bool ScriptedSDK::setRichPresence(const std::string& key, const std::optional<std::string>& value)
{
    if (!call("setRichPresence " + key + (value ? "=" + *value : std::string(" (none)"))) ||
        failsNow("setRichPresence")) {
        return false;
    }
    if (value && !value->empty()) {
        richPresence[key] = *value;
    } else {
        richPresence.erase(key);
    }
    return true;
}

void ScriptedSDK::clearRichPresence()
{
    if (call("clearRichPresence")) {
        richPresence.clear();
    }
}

std::int32_t ScriptedSDK::getFriendCount(std::int32_t flags)
{
    if (!call("getFriendCount " + std::to_string(flags)) || (flags & friendFlagImmediate) == 0) {
        return 0;
    }
    return static_cast<std::int32_t>(friends.size());
}

SteamID ScriptedSDK::getFriendByIndex(std::int32_t index, std::int32_t flags)
{
    if (!call("getFriendByIndex " + std::to_string(index) + " " + std::to_string(flags)) ||
        (flags & friendFlagImmediate) == 0 || index < 0 || static_cast<std::size_t>(index) >= friends.size()) {
        return 0;
    }
    return friends[static_cast<std::size_t>(index)].id;
}

bool ScriptedSDK::getFriendGamePlayed(SteamID friendID, FriendGameInfo& info)
{
    info = {};
    if (!call("getFriendGamePlayed " + numberText(friendID))) {
        return false;
    }
    const auto found = std::find_if(friends.begin(), friends.end(),
                                    [&](const Friend& entry) { return entry.id == friendID; });
    if (found == friends.end() || !found->playing) {
        return false;
    }
    info.gameID = found->gameID;
    info.lobbyID = found->lobbyID;
    return true;
}

void ScriptedSDK::activateGameOverlayInviteDialog(SteamID lobbyID)
{
    call("activateGameOverlayInviteDialog " + numberText(lobbyID));
}

// --- Lobbies -------------------------------------------------------------------------------

CallID ScriptedSDK::createLobby(LobbyType lobbyType, std::int32_t maxMembers)
{
    if (!call("createLobby " + type(lobbyType) + " " + std::to_string(maxMembers))) {
        return noCall;
    }
    Failure failure;
    if (takeFailure("createLobby", failure)) {
        queueNotification(LobbyCreated{failure.result, 0});
    } else {
        queueNotification(LobbyCreated{resultOK, service->createLobby(*this, userID, lobbyType, maxMembers)});
    }
    return service->nextHandle();
}

CallID ScriptedSDK::joinLobby(SteamID lobbyID)
{
    if (!call("joinLobby " + numberText(lobbyID))) {
        return noCall;
    }
    Failure failure;
    std::uint32_t response = enterResponseSuccess;
    ScriptedService::Lobby* lobby = service->findLobby(lobbyID);
    if (takeFailure("joinLobby", failure)) {
        response = static_cast<std::uint32_t>(failure.result);
    } else if (lobby == nullptr) {
        response = enterResponseDoesntExist;
    } else if (std::find(lobby->members.begin(), lobby->members.end(), this) == lobby->members.end()) {
        if (static_cast<std::int32_t>(lobby->members.size()) >= lobby->maxMembers) {
            response = enterResponseFull;
        } else {
            lobby->members.push_back(this);
        }
    }
    queueNotification(LobbyEnter{lobbyID, response});
    return service->nextHandle();
}

void ScriptedSDK::leaveLobby(SteamID lobbyID)
{
    if (call("leaveLobby " + numberText(lobbyID))) {
        service->leave(*this, lobbyID);
    }
}

std::int32_t ScriptedSDK::getLobbyDataCount(SteamID lobbyID)
{
    const ScriptedService::Lobby* lobby = service->findLobby(lobbyID);
    if (!call("getLobbyDataCount " + numberText(lobbyID)) || lobby == nullptr) {
        return 0;
    }
    return static_cast<std::int32_t>(lobby->data.size());
}

bool ScriptedSDK::getLobbyDataByIndex(SteamID lobbyID, std::int32_t index, char* key, std::int32_t keySize,
                                      char* value, std::int32_t valueSize)
{
    copyOut({}, key, keySize);
    copyOut({}, value, valueSize);
    const ScriptedService::Lobby* lobby = service->findLobby(lobbyID);
    if (!call("getLobbyDataByIndex " + numberText(lobbyID) + " " + std::to_string(index)) || lobby == nullptr ||
        index < 0 || static_cast<std::size_t>(index) >= lobby->data.size()) {
        return false;
    }
    const auto& [dataKey, dataValue] = lobby->data[static_cast<std::size_t>(index)];
    copyOut(dataKey, key, keySize);
    copyOut(dataValue, value, valueSize);
    return true;
}

bool ScriptedSDK::setLobbyData(SteamID lobbyID, const std::string& key, const std::string& value)
{
    ScriptedService::Lobby* lobby = service->findLobby(lobbyID);
    if (!call("setLobbyData " + numberText(lobbyID) + " " + key + "=" + value) || failsNow("setLobbyData") ||
        lobby == nullptr || lobby->owner != userID) {
        return false;
    }
    // The platform refuses what its readers' buffers could not hold.
    if (key.empty() || key.size() >= lobbyKeyBufferSize || value.size() >= lobbyValueBufferSize) {
        return false;
    }
    service->setLobbyData(lobbyID, key, value);
    service->changed(lobbyID);
    return true;
}

bool ScriptedSDK::setLobbyType(SteamID lobbyID, LobbyType lobbyType)
{
    ScriptedService::Lobby* lobby = service->findLobby(lobbyID);
    if (!call("setLobbyType " + numberText(lobbyID) + " " + type(lobbyType)) || failsNow("setLobbyType") ||
        lobby == nullptr || lobby->owner != userID) {
        return false;
    }
    lobby->type = lobbyType;
    return true;
}

bool ScriptedSDK::requestLobbyData(SteamID lobbyID)
{
    if (!call("requestLobbyData " + numberText(lobbyID)) || failsNow("requestLobbyData") || lobbyID == 0) {
        return false;
    }
    queueNotification(LobbyDataUpdate{lobbyID, service->findLobby(lobbyID) != nullptr});
    return true;
}

// --- User and statistics -------------------------------------------------------------------

bool ScriptedSDK::loggedOn() { return call("loggedOn") && loggedOnValue; }

bool ScriptedSDK::requestCurrentStats()
{
    if (!call("requestCurrentStats") || failsNow("requestCurrentStats") || !loggedOnValue) {
        return false;
    }
    Failure failure;
    const Result result = takeFailure("userStatsReceived", failure) ? failure.result : resultOK;
    pending.push_back([this, result] {
        statsReceived = statsReceived || result == resultOK;
        deliver(UserStatsReceived{getGameID(), result});
    });
    return true;
}

bool ScriptedSDK::getStat(const std::string& name, std::int32_t& value)
{
    const auto found = stats.find(name);
    if (!call("getStat " + name) || !statsReceived || found == stats.end() || failsNow("getStat")) {
        return false;
    }
    value = found->second;
    return true;
}

bool ScriptedSDK::setStat(const std::string& name, std::int32_t value)
{
    const auto found = stats.find(name);
    if (!call("setStat " + name + " " + std::to_string(value)) || !statsReceived || found == stats.end() ||
        failsNow("setStat")) {
        return false;
    }
    found->second = value;
    return true;
}

bool ScriptedSDK::getAchievement(const std::string& name, bool& achieved)
{
    const auto found = achievements.find(name);
    if (!call("getAchievement " + name) || !statsReceived || found == achievements.end() ||
        failsNow("getAchievement")) {
        return false;
    }
    achieved = found->second;
    return true;
}

bool ScriptedSDK::setAchievement(const std::string& name)
{
    const auto found = achievements.find(name);
    if (!call("setAchievement " + name) || !statsReceived || found == achievements.end() ||
        failsNow("setAchievement")) {
        return false;
    }
    found->second = true;
    return true;
}

bool ScriptedSDK::storeStats()
{
    if (!call("storeStats") || !statsReceived || failsNow("storeStats")) {
        return false;
    }
    Failure failure;
    const Result result = takeFailure("userStatsStored", failure) ? failure.result : resultOK;
    if (result == resultOK) {
        storedStats = stats;
        storedAchievements = achievements;
    }
    pending.push_back([this, result] {
        deliver(UserStatsStored{getGameID(), result});
        if (result == resultOK) {
            deliver(UserAchievementStored{getGameID()});
        }
    });
    return true;
}

} // namespace ferun::distribution::steam
