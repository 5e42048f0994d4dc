#include "Ferun/Distribution/EOS/Matchmaking.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Distribution/EOS/EOS.h"
#include "Ferun/Distribution/EOS/User.h"

#include <algorithm>

namespace ferun::distribution::eos {

using ferun::core::logger;

namespace {

// Gives a modification back however the update that fills it ends.
class ModificationScope {
public:
    ModificationScope(SDK& sdk, LobbyModificationHandle handle) : sdk(sdk), handle(handle) {}
    ModificationScope(const ModificationScope&) = delete;
    ModificationScope& operator=(const ModificationScope&) = delete;
    ~ModificationScope() { sdk.releaseLobbyModification(handle); }

private:
    SDK& sdk;
    LobbyModificationHandle handle;
};

} // namespace

Matchmaking::Matchmaking(EOS& eos) : eos(eos)
{
    SDK& sdk = eos.getSDK();
    lobbyHandle = sdk.getLobbyInterface(eos.getPlatform());
    sdk.addNotifyJoinLobbyAccepted(lobbyHandle, otherRequests.whileAlive<JoinLobbyAcceptedInfo>(
                                                    [this](const auto& info) { onJoinLobbyAccepted(info); }));
    sdk.addNotifyLobbyInviteAccepted(lobbyHandle, otherRequests.whileAlive<LobbyInviteAcceptedInfo>(
                                                      [this](const auto& info) { onLobbyInviteAccepted(info); }));
    sdk.addNotifyLobbyUpdateReceived(lobbyHandle, otherRequests.whileAlive<LobbyUpdateReceivedInfo>(
                                                      [this](const auto& info) { onLobbyUpdateReceived(info); }));
}

Matchmaking::~Matchmaking() { releaseHandles(); }

PermissionLevel Matchmaking::getPermissionLevel(LobbyVisibility visibility)
{
    switch (visibility) {
    case LobbyVisibility::FriendsOnly:
        return PermissionLevel::JoinViaPresence;
    case LobbyVisibility::Private:
        return PermissionLevel::InviteOnly;
    default:
        return PermissionLevel::PublicAdvertised;
    }
}

void Matchmaking::createLobby(LobbyVisibility visibility, std::uint32_t maxMembers)
{
    FERUN_ASSERT(lobbyID.empty());
    FERUN_ASSERT(lobbyData.empty());
    logger.log("[EOS] Creating lobby (visibility = " + std::to_string(static_cast<std::int32_t>(visibility)) +
               ", maxMembers = " + std::to_string(maxMembers) + ") ...");
    CreateLobbyOptions options;
    options.localUser = getLocalUser();
    options.maxMembers = maxMembers;
    options.permissionLevel = getPermissionLevel(visibility);
    options.presenceEnabled = true;
    options.allowInvites = false;
    options.enableJoinByID = false;
    requestPending = true;
    eos.getSDK().createLobby(lobbyHandle, options, latestLobbyRequest(&Matchmaking::onCreateLobby));
}

Completion<LobbyInfo> Matchmaking::latestLobbyRequest(void (Matchmaking::*handler)(const LobbyInfo&))
{
    // An outdated request that still got its lobby leaves it again.
    return lobbyRequests.latest<LobbyInfo>([this, handler](const auto& info) { (this->*handler)(info); },
                                           [this](const auto& info) {
                                               if (info.result == success) {
                                                   leaveUnwanted(info.lobbyID);
                                               }
                                           });
}

void Matchmaking::onCreateLobby(const LobbyInfo& info)
{
    requestPending = false;
    if (info.result != success) {
        FERUN_LOG_WARNING("[EOS] Failed creating lobby: " + getResultText(info.result) + ".");
        return;
    }
    lobbyID = info.lobbyID;
    releaseDetails();
    const Result result = eos.getSDK().copyLobbyDetails(lobbyHandle, lobbyID, getLocalUser(), lobbyDetailsHandle);
    if (result != success) {
        lobbyDetailsHandle = {};
        FERUN_THROW("EOS_Lobby_CopyLobbyDetailsHandle " + getResultText(result) + ".");
    }
    logger.log("[EOS] Created lobby \"" + lobbyID + "\".");
    announced = true;
    getListeners().send(MatchmakingLobbyCreatedMessage());
}

void Matchmaking::joinLobby(const std::string& wantedID)
{
    leaveLobby();
    logger.log("[EOS] Joining lobby \"" + wantedID + "\" ...");
    lobbyID = wantedID;
    SDK& sdk = eos.getSDK();
    LobbySearchHandle search;
    Result result = sdk.createLobbySearch(lobbyHandle, 1, search);
    if (result != success) {
        FERUN_THROW("[EOS] EOS_Lobby_CreateLobbySearch " + getResultText(result) + ".");
    }
    searches.push_back(search);
    lobbySearchHandle = search;
    result = sdk.setSearchLobbyID(search, lobbyID);
    if (result != success) {
        releaseSearch(search);
        FERUN_THROW("[EOS] EOS_LobbySearch_SetLobbyId " + getResultText(result) + ".");
    }
    requestPending = true;
    // An outdated search only gives its handle back.
    sdk.findLobbies(search, getLocalUser(),
                    lobbyRequests.latest<ResultInfo>([this, search](const auto& info) { onFindJoinLobby(search, info); },
                                                     [this, search](const auto&) { releaseSearch(search); }));
}

void Matchmaking::onFindJoinLobby(LobbySearchHandle search, const ResultInfo& info)
{
    requestPending = false;
    SDK& sdk = eos.getSDK();
    if (info.result != success || sdk.getSearchResultCount(search) == 0) {
        // A search that went well but found nothing reads as a failure with the success text.
        FERUN_LOG_WARNING("[EOS] Failed finding lobby to join: " + getResultText(info.result) + ".");
        releaseSearch(search);
        lobbyID.clear();
        return;
    }
    releaseDetails();
    const Result result = sdk.copySearchResultByIndex(search, 0, lobbyDetailsHandle);
    releaseSearch(search);
    if (result != success) {
        lobbyDetailsHandle = {};
        FERUN_THROW("[EOS] EOS_LobbySearch_CopySearchResultByIndex " + getResultText(result) + ".");
    }
    joinLobbyWithDetails();
}

void Matchmaking::joinLobbyWithDetails()
{
    requestPending = true;
    eos.getSDK().joinLobby(lobbyHandle, lobbyDetailsHandle, getLocalUser(), true,
                           latestLobbyRequest(&Matchmaking::onJoinLobby));
}

void Matchmaking::onJoinLobby(const LobbyInfo& info)
{
    requestPending = false;
    if (info.result != success) {
        FERUN_LOG_WARNING("[EOS] Failed joining lobby: " + getResultText(info.result) + ".");
        // Not in the lobby: nothing is held for it any more, so a game can be hosted again.
        releaseDetails();
        lobbyID.clear();
        return;
    }
    logger.log("[EOS] Joined lobby \"" + info.lobbyID + "\".");
    lobbyID = info.lobbyID;
    const std::string problem = refreshLocalLobbyData();
    if (!problem.empty()) {
        dropLobby(problem);
        return;
    }
    announced = true;
    getListeners().send(MatchmakingLobbyJoinedMessage());
}

void Matchmaking::leaveLobby()
{
    // Listeners hear that a lobby was left only when they heard it was created or joined.
    const bool announce = announced;
    // A create, find or join still running is abandoned: if it still succeeds, the lobby is
    // left again at once. A lobby being joined is not ours yet, so there is nothing to leave.
    const bool joining = requestPending;
    if (requestPending) {
        lobbyRequests.supersede();
        requestPending = false;
    }
    if (!lobbyDetailsHandle) {
        if (joining) {
            lobbyID.clear();
        }
        return;
    }
    releaseDetails();
    if (lobbyID.empty()) {
        return;
    }
    if (!joining) {
        logger.log("[EOS] Leaving lobby \"" + lobbyID + "\" ...");
        eos.getSDK().leaveLobby(lobbyHandle, getLocalUser(), lobbyID,
                                otherRequests.whileAlive<LobbyInfo>(
                                    [this, announce](const auto& info) { onLeaveLobby(announce, info); }));
    }
    lobbyID.clear();
    lobbyData.clear();
    announced = false;
}

void Matchmaking::leaveUnwanted(const std::string& unwantedID)
{
    logger.log("[EOS] Leaving lobby \"" + unwantedID + "\" ...");
    eos.getSDK().leaveLobby(lobbyHandle, getLocalUser(), unwantedID,
                            otherRequests.whileAlive<LobbyInfo>([this](const auto& info) { onLeaveLobby(false, info); }));
}

void Matchmaking::onLeaveLobby(bool announce, const LobbyInfo& info)
{
    if (info.result != success) {
        FERUN_LOG_WARNING("[EOS] Failed leaving lobby: " + getResultText(info.result) + ".");
        return;
    }
    logger.log("[EOS] Left lobby \"" + info.lobbyID + "\".");
    if (announce) {
        getListeners().send(MatchmakingLobbyLeftMessage());
    }
}

void Matchmaking::dropLobby(const std::string& reason)
{
    FERUN_LOG_WARNING("[EOS] Dropping lobby \"" + lobbyID + "\": " + reason + ".");
    leaveLobby();
}

void Matchmaking::onJoinLobbyAccepted(const JoinLobbyAcceptedInfo& info)
{
    logger.log("[EOS] Accepted lobby join game.");
    LobbyDetailsHandle details;
    const Result result = eos.getSDK().copyLobbyDetailsByUIEventID(lobbyHandle, info.uiEventID, details);
    if (result != success) {
        FERUN_THROW("[EOS] EOS_Lobby_CopyLobbyDetailsHandleByUiEventId " + getResultText(result) + ".");
    }
    acceptLobby(details);
}

void Matchmaking::onLobbyInviteAccepted(const LobbyInviteAcceptedInfo& info)
{
    logger.log("[EOS] Accepted lobby invite.");
    LobbyDetailsHandle details;
    const Result result = eos.getSDK().copyLobbyDetailsByInviteID(lobbyHandle, info.inviteID, details);
    if (result != success) {
        FERUN_THROW("[EOS] EOS_Lobby_CopyLobbyDetailsHandleByInviteId " + getResultText(result) + ".");
    }
    acceptLobby(details);
}

void Matchmaking::acceptLobby(LobbyDetailsHandle details)
{
    // The player chose another lobby: the current one is left first, so its handle is not lost.
    leaveLobby();
    lobbyDetailsHandle = details;
    joinLobbyWithDetails();
}

void Matchmaking::onLobbyUpdateReceived(const LobbyUpdateReceivedInfo& info)
{
    // Only the lobby we are in, with its letter case; a lobby still being joined is read when
    // the join completes.
    if (info.lobbyID != lobbyID || !lobbyDetailsHandle || requestPending) {
        return;
    }
    const std::string problem = refreshLocalLobbyData();
    if (!problem.empty()) {
        dropLobby(problem);
    }
}

std::string Matchmaking::refreshLocalLobbyData()
{
    SDK& sdk = eos.getSDK();
    const std::uint32_t count = sdk.getAttributeCount(lobbyDetailsHandle);
    if (count > maxLobbyAttributes) {
        return "it has " + std::to_string(count) + " attributes, more than " + std::to_string(maxLobbyAttributes);
    }
    // The whole data is read and checked before any of it replaces what is held, and it
    // replaces all of it: attributes the lobby no longer has are gone.
    LobbyData data;
    for (std::uint32_t index = 0; index < count; ++index) {
        Attribute attribute;
        const Result result = sdk.copyAttributeByIndex(lobbyDetailsHandle, index, attribute);
        if (result != success) {
            FERUN_THROW("[EOS] EOS_LobbyDetails_CopyAttributeByIndex " + getResultText(result) + ".");
        }
        // Outside texts are not quoted in the log: attributes are named by their position.
        const std::string name = "attribute " + std::to_string(index);
        if (attribute.type != AttributeType::String) {
            return name + " is not a text";
        }
        if (attribute.key.empty() || attribute.key.size() > maxLobbyAttributeKeyLength) {
            return name + " has a key of " + std::to_string(attribute.key.size()) + " bytes";
        }
        if (attribute.value.size() > ferun::core::limits::maxLobbyAttributeValueLength) {
            return name + " has a value of " + std::to_string(attribute.value.size()) + " bytes, more than " +
                   std::to_string(ferun::core::limits::maxLobbyAttributeValueLength);
        }
        if (!data.emplace(std::move(attribute.key), std::move(attribute.value)).second) {
            return name + " has the key of an earlier one in other letter case";
        }
    }
    if (lobbyDataCheck) {
        std::string problem = lobbyDataCheck(data);
        if (!problem.empty()) {
            return problem;
        }
    }
    lobbyData = std::move(data);
    return {};
}

LobbyModificationHandle Matchmaking::beginModification()
{
    LobbyModificationHandle modification;
    const Result result = eos.getSDK().updateLobbyModification(lobbyHandle, getLocalUser(), lobbyID, modification);
    if (result != success) {
        FERUN_LOG_WARNING("[EOS] EOS_Lobby_UpdateLobbyModification: " + getResultText(result) + ".");
        return {};
    }
    return modification;
}

void Matchmaking::submitModification(LobbyModificationHandle modification)
{
    eos.getSDK().updateLobby(lobbyHandle, modification,
                             otherRequests.whileAlive<ResultInfo>([this](const auto& info) { onUpdateLobby(info); }));
}

void Matchmaking::setLobbyData(const LobbyData& data)
{
    lobbyData = data;
    SDK& sdk = eos.getSDK();
    const LobbyModificationHandle modification = beginModification();
    if (!modification) {
        return;
    }
    ModificationScope scope(sdk, modification);
    Result result = success;
    if (data.size() > maxLobbyAttributes) {
        FERUN_THROW(ferun::core::Exception::makeAssertionText(
            "lobbyData.size() <= EOS_LOBBYMODIFICATION_MAX_ATTRIBUTES"));
    }
    for (const auto& [key, value] : data) {
        if (key.empty()) {
            continue;
        }
        if (value.empty()) {
            result = sdk.removeAttribute(modification, key);
            if (result != success) {
                FERUN_THROW("[EOS] EOS_LobbyModification_RemoveAttribute " + getResultText(result) + ".");
            }
            continue;
        }
        if (key.size() > maxLobbyAttributeKeyLength) {
            FERUN_THROW(ferun::core::Exception::makeAssertionText(
                "data.first.size() <= EOS_LOBBYMODIFICATION_MAX_ATTRIBUTE_LENGTH"));
        }
        result = sdk.addAttribute(modification, Attribute{key, AttributeType::String, value}, AttributeVisibility::Public);
        if (result != success) {
            FERUN_THROW("[EOS] EOS_LobbyModification_AddAttribute " + getResultText(result) + ".");
        }
    }
    submitModification(modification);
}

void Matchmaking::setLobbyVisibility(LobbyVisibility visibility)
{
    SDK& sdk = eos.getSDK();
    const LobbyModificationHandle modification = beginModification();
    if (!modification) {
        return;
    }
    ModificationScope scope(sdk, modification);
    const Result result = sdk.setPermissionLevel(modification, getPermissionLevel(visibility));
    if (result != success) {
        FERUN_THROW("EOS_LobbyModification_SetPermissionLevel " + getResultText(result) + ".");
    }
    submitModification(modification);
}

void Matchmaking::onUpdateLobby(const ResultInfo& info)
{
    if (info.result != success) {
        FERUN_LOG_WARNING("[EOS] Failed updating lobby: " + getResultText(info.result) + ".");
    }
}

void Matchmaking::releaseHandles()
{
    releaseDetails();
    while (!searches.empty()) {
        releaseSearch(searches.back());
    }
}

void Matchmaking::releaseDetails()
{
    if (lobbyDetailsHandle) {
        eos.getSDK().releaseLobbyDetails(lobbyDetailsHandle);
    }
    lobbyDetailsHandle = {};
}

void Matchmaking::releaseSearch(LobbySearchHandle search)
{
    const auto found = std::find(searches.begin(), searches.end(), search);
    if (found == searches.end()) {
        return;
    }
    searches.erase(found);
    eos.getSDK().releaseLobbySearch(search);
    if (lobbySearchHandle == search) {
        lobbySearchHandle = {};
    }
}

ProductUserID Matchmaking::getLocalUser() const
{
    const User* user = eos.getUser();
    return user != nullptr ? user->getProductUserID() : ProductUserID{};
}

std::string Matchmaking::getResultText(Result result) const { return eos.getSDK().resultToString(result); }

} // namespace ferun::distribution::eos
