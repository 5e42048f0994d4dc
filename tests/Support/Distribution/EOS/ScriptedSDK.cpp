#include "Support/Distribution/EOS/ScriptedSDK.h"

#include <algorithm>
#include <utility>

namespace ferun::distribution::eos {

namespace {

std::string number(std::uint64_t value) { return std::to_string(value); }

std::string flag(bool value) { return value ? "1" : "0"; }

template <typename Level>
std::string level(Level value)
{
    return std::to_string(static_cast<std::int32_t>(value));
}

} // namespace

ScriptedSDK::ScriptedSDK(std::shared_ptr<ScriptedService> service) : service(std::move(service)) {}

ScriptedSDK::~ScriptedSDK() { service->leaveAll(*this); }

std::string ScriptedSDK::resultToString(Result result)
{
    switch (result) {
    case success:
        return "Success";
    case invalidAuth:
        return "InvalidAuth";
    case notFound:
        return "NotFound";
    case noConnection:
        return "NoConnection";
    case canceled:
        return "Canceled";
    case invalidUser:
        return "InvalidUser";
    case invalidParameters:
        return "InvalidParameters";
    case limitExceeded:
        return "LimitExceeded";
    default:
        return "Result" + std::to_string(result);
    }
}

Result ScriptedSDK::takeFailure(const std::string& call)
{
    const auto found = failures.find(call);
    if (found == failures.end() || found->second.empty()) {
        return success;
    }
    const Result result = found->second.front();
    found->second.pop_front();
    return result;
}

template <typename Info>
void ScriptedSDK::queue(const Completion<Info>& completion, const Info& info)
{
    if (completion) {
        pending.push_back([completion, info] { completion(info); });
    }
}

std::uint64_t ScriptedSDK::handOut(Copy copy)
{
    const std::uint64_t handle = service->nextHandle();
    copies.emplace(handle, std::move(copy));
    return handle;
}

ScriptedSDK::Copy* ScriptedSDK::findCopy(std::uint64_t handle, const char* kind)
{
    const auto found = copies.find(handle);
    return found != copies.end() && found->second.kind == kind ? &found->second : nullptr;
}

void ScriptedSDK::giveBack(std::uint64_t handle, const char* kind)
{
    if (findCopy(handle, kind) != nullptr) {
        copies.erase(handle);
    } else {
        record(std::string("releasing an unknown ") + kind + " " + number(handle));
    }
}

std::vector<std::string> ScriptedSDK::getCalls(const std::string& prefix) const
{
    std::vector<std::string> matching;
    for (const std::string& call : calls) {
        if (call.compare(0, prefix.size(), prefix) == 0) {
            matching.push_back(call);
        }
    }
    return matching;
}

std::vector<std::string> ScriptedSDK::getLiveHandles() const
{
    std::vector<std::string> live;
    for (const auto& [handle, copy] : copies) {
        live.push_back(copy.kind + " " + number(handle));
    }
    if (platform) {
        live.push_back("platform " + number(platform.value));
    }
    return live;
}

void ScriptedSDK::sendLog(const std::string& category, const std::string& message, std::int32_t level)
{
    pending.push_back([this, category, message, level] {
        if (logCallback != nullptr) {
            logCallback(LogMessage{category, message, level});
        }
    });
}

void ScriptedSDK::changeAuthStatus(std::int32_t status)
{
    for (const auto& notification : authStatusNotifications) {
        queue(notification, LoginStatusInfo{status});
    }
}

void ScriptedSDK::changeConnectStatus(std::int32_t status)
{
    for (const auto& notification : connectStatusNotifications) {
        queue(notification, LoginStatusInfo{status});
    }
}

void ScriptedSDK::expireAuth(ProductUserID user)
{
    for (const auto& notification : expirationNotifications) {
        queue(notification, AuthExpirationInfo{user});
    }
}

void ScriptedSDK::acceptInvite(const std::string& lobbyID)
{
    const std::string inviteID = "invite-" + number(service->nextHandle());
    invites[inviteID] = lobbyID;
    for (const auto& notification : inviteAcceptedNotifications) {
        queue(notification, LobbyInviteAcceptedInfo{inviteID});
    }
}

void ScriptedSDK::acceptJoinRequest(const std::string& lobbyID)
{
    const std::uint64_t eventID = service->nextHandle();
    uiEvents[eventID] = lobbyID;
    for (const auto& notification : joinAcceptedNotifications) {
        queue(notification, JoinLobbyAcceptedInfo{eventID});
    }
}

void ScriptedSDK::queueLobbyUpdate(const std::string& lobbyID)
{
    for (const auto& notification : updateNotifications) {
        queue(notification, LobbyUpdateReceivedInfo{lobbyID});
    }
}

void ScriptedSDK::deliver()
{
    // What a completion asks for arrives with the next delivery, not within this one.
    std::vector<std::function<void()>> due;
    due.swap(pending);
    for (const auto& completion : due) {
        completion();
    }
}

// --- Platform ----------------------------------------------------------------------------------

Result ScriptedSDK::initialize(const InitializeOptions& options)
{
    record("initialize product=" + options.productName + " version=" + options.productVersion);
    const Result result = takeFailure("initialize");
    if (result == success) {
        initialized = true;
    }
    return result;
}

Result ScriptedSDK::shutdown()
{
    record("shutdown");
    const Result result = takeFailure("shutdown");
    if (result == success) {
        initialized = false;
    }
    return result;
}

Result ScriptedSDK::setLogLevel(std::int32_t logLevel)
{
    record("setLogLevel level=" + std::to_string(logLevel));
    return takeFailure("setLogLevel");
}

Result ScriptedSDK::setLogCallback(LogCallback callback)
{
    record("setLogCallback");
    const Result result = takeFailure("setLogCallback");
    if (result == success) {
        logCallback = callback;
    }
    return result;
}

PlatformHandle ScriptedSDK::createPlatform(const PlatformOptions& options)
{
    // The secret's presence is recorded, never its text.
    record("createPlatform product=" + options.productID + " sandbox=" + options.sandboxID +
           " client=" + options.clientID + " secret=" + (options.clientSecret.empty() ? "none" : "given") +
           " deployment=" + options.deploymentID + " server=" + flag(options.isServer) +
           " flags=" + number(options.flags) + " tickBudget=" + number(options.tickBudgetMilliseconds));
    if (!initialized || takeFailure("createPlatform") != success) {
        return {};
    }
    platform = PlatformHandle{service->nextHandle()};
    return platform;
}

void ScriptedSDK::tick(PlatformHandle ticked)
{
    if (pending.empty() || !ticked || ticked != platform) {
        return;
    }
    deliver();
}

void ScriptedSDK::releasePlatform(PlatformHandle released)
{
    record("releasePlatform");
    if (released == platform) {
        platform = {};
    }
}

AuthHandle ScriptedSDK::getAuthInterface(PlatformHandle of) { return of ? AuthHandle{1} : AuthHandle{}; }
ConnectHandle ScriptedSDK::getConnectInterface(PlatformHandle of) { return of ? ConnectHandle{2} : ConnectHandle{}; }
LobbyHandle ScriptedSDK::getLobbyInterface(PlatformHandle of) { return of ? LobbyHandle{3} : LobbyHandle{}; }
UIHandle ScriptedSDK::getUIInterface(PlatformHandle of) { return of ? UIHandle{4} : UIHandle{}; }

// --- Accounts ----------------------------------------------------------------------------------

void ScriptedSDK::authLogin(AuthHandle, const AuthLoginOptions& options, Completion<AuthLoginInfo> completion)
{
    record("authLogin type=" + level(options.type) + " token=" + options.token +
           " scopes=" + number(options.scopeFlags));
    AuthLoginInfo info;
    info.result = takeFailure("authLogin");
    std::string account;
    if (info.result == success) {
        switch (options.type) {
        case LoginCredentialType::ExchangeCode: {
            const auto found = exchangeCodes.find(options.token);
            if (found != exchangeCodes.end()) {
                account = found->second;
                exchangeCodes.erase(found);
            } else {
                info.result = invalidAuth;
            }
            break;
        }
        case LoginCredentialType::PersistentAuth:
            account = keptLogin;
            info.result = account.empty() ? notFound : success;
            break;
        case LoginCredentialType::AccountPortal:
            account = browserAccount;
            info.result = account.empty() ? canceled : success;
            break;
        default:
            info.result = invalidParameters;
            break;
        }
    }
    if (info.result == success) {
        info.accountID = service->getAccount(account);
        loggedIn.insert(account);
        keptLogin = account;
    }
    queue(completion, info);
}

std::string ScriptedSDK::accountOfToken(const std::string& accessToken) const
{
    for (const auto& [handle, copy] : copies) {
        if (copy.kind == "token" && "access-" + number(handle) == accessToken) {
            return copy.accountName;
        }
    }
    return {};
}

Result ScriptedSDK::copyUserAuthToken(AuthHandle, AccountID account, AuthToken& token)
{
    record("copyUserAuthToken account=" + number(account.value));
    const Result result = takeFailure("copyUserAuthToken");
    if (result != success) {
        return result;
    }
    const std::string name = service->getAccountName(account);
    if (name.empty() || loggedIn.count(name) == 0) {
        return invalidUser;
    }
    Copy copy;
    copy.kind = "token";
    copy.accountName = name;
    token.handle = AuthTokenHandle{handOut(std::move(copy))};
    token.accessToken = "access-" + number(token.handle.value);
    lastAccessToken = token.accessToken;
    return success;
}

void ScriptedSDK::releaseAuthToken(AuthTokenHandle token)
{
    record("releaseAuthToken");
    giveBack(token.value, "token");
}

void ScriptedSDK::authLogout(AuthHandle, AccountID account, Completion<ResultInfo> completion)
{
    record("authLogout account=" + number(account.value));
    const Result result = takeFailure("authLogout");
    if (result == success) {
        loggedIn.erase(service->getAccountName(account));
    }
    queue(completion, ResultInfo{result});
}

void ScriptedSDK::deletePersistentAuth(AuthHandle, Completion<ResultInfo> completion)
{
    record("deletePersistentAuth");
    const Result result = takeFailure("deletePersistentAuth");
    if (result == success) {
        keptLogin.clear();
    }
    queue(completion, ResultInfo{result});
}

void ScriptedSDK::addNotifyAuthLoginStatusChanged(AuthHandle, Completion<LoginStatusInfo> notification)
{
    record("addNotifyAuthLoginStatusChanged");
    authStatusNotifications.push_back(std::move(notification));
}

void ScriptedSDK::connectLogin(ConnectHandle, const ConnectLoginOptions& options,
                               Completion<ConnectLoginInfo> completion)
{
    record("connectLogin type=" + std::to_string(options.type));
    const std::string account = accountOfToken(options.token);
    ConnectLoginInfo info;
    info.result = takeFailure("connectLogin");
    if (account.empty()) {
        info.result = invalidAuth;
    } else if (info.result == success && !service->getProductUser(account)) {
        info.result = invalidUser;
    }
    if (info.result == success) {
        info.productUserID = service->getProductUser(account);
    } else if (!account.empty()) {
        info.continuanceToken = ContinuanceToken{service->nextHandle()};
        continuanceTokens[info.continuanceToken.value] = account;
    }
    queue(completion, info);
}

void ScriptedSDK::createUser(ConnectHandle, ContinuanceToken token, Completion<CreateUserInfo> completion)
{
    record("createUser");
    CreateUserInfo info;
    info.result = takeFailure("createUser");
    const auto found = continuanceTokens.find(token.value);
    if (found == continuanceTokens.end()) {
        info.result = invalidAuth;
    } else if (info.result == success) {
        info.productUserID = service->createProductUser(found->second);
    }
    queue(completion, info);
}

void ScriptedSDK::addNotifyConnectLoginStatusChanged(ConnectHandle, Completion<LoginStatusInfo> notification)
{
    record("addNotifyConnectLoginStatusChanged");
    connectStatusNotifications.push_back(std::move(notification));
}

void ScriptedSDK::addNotifyAuthExpiration(ConnectHandle, Completion<AuthExpirationInfo> notification)
{
    record("addNotifyAuthExpiration");
    expirationNotifications.push_back(std::move(notification));
}

void ScriptedSDK::showFriends(UIHandle ui, AccountID account, Completion<ResultInfo> completion)
{
    record("showFriends ui=" + number(ui.value) + " account=" + number(account.value));
    queue(completion, ResultInfo{takeFailure("showFriends")});
}

// --- Lobbies -----------------------------------------------------------------------------------

void ScriptedSDK::createLobby(LobbyHandle, const CreateLobbyOptions& options, Completion<LobbyInfo> completion)
{
    record("createLobby user=" + number(options.localUser.value) + " maxMembers=" + number(options.maxMembers) +
           " permission=" + level(options.permissionLevel) + " presence=" + flag(options.presenceEnabled) +
           " invites=" + flag(options.allowInvites) + " joinByID=" + flag(options.enableJoinByID));
    LobbyInfo info;
    info.result = takeFailure("createLobby");
    if (info.result == success && !options.localUser) {
        info.result = invalidUser;
    }
    if (info.result == success) {
        info.lobbyID = service->createLobby(*this, options);
    }
    queue(completion, info);
}

void ScriptedSDK::joinLobby(LobbyHandle, LobbyDetailsHandle details, ProductUserID localUser, bool presenceEnabled,
                            Completion<LobbyInfo> completion)
{
    const Copy* copy = findCopy(details.value, "details");
    record("joinLobby lobby=" + (copy != nullptr ? copy->lobbyID : "?") + " user=" + number(localUser.value) +
           " presence=" + flag(presenceEnabled));
    LobbyInfo info;
    info.result = takeFailure("joinLobby");
    ScriptedService::Lobby* lobby = copy != nullptr ? service->findLobby(copy->lobbyID) : nullptr;
    if (info.result == success && (lobby == nullptr || !localUser)) {
        info.result = lobby == nullptr ? notFound : invalidUser;
    }
    if (info.result == success) {
        lobby->members.emplace_back(this, localUser);
        info.lobbyID = lobby->id;
    }
    queue(completion, info);
}

void ScriptedSDK::leaveLobby(LobbyHandle, ProductUserID localUser, const std::string& lobbyID,
                             Completion<LobbyInfo> completion)
{
    record("leaveLobby lobby=" + lobbyID + " user=" + number(localUser.value));
    LobbyInfo info;
    info.lobbyID = lobbyID;
    info.result = takeFailure("leaveLobby");
    ScriptedService::Lobby* lobby = service->findLobby(lobbyID);
    if (info.result == success) {
        const std::size_t before = lobby != nullptr ? lobby->members.size() : 0;
        if (lobby != nullptr) {
            std::erase(lobby->members, std::make_pair(this, localUser));
        }
        if (lobby == nullptr || lobby->members.size() == before) {
            info.result = notFound;
        } else if (lobby->members.empty()) {
            service->removeLobby(lobbyID);
        }
    }
    queue(completion, info);
}

Result ScriptedSDK::copyDetails(const std::string& lobbyID, LobbyDetailsHandle& details)
{
    if (service->findLobby(lobbyID) == nullptr) {
        return notFound;
    }
    Copy copy;
    copy.kind = "details";
    copy.lobbyID = lobbyID;
    details = LobbyDetailsHandle{handOut(std::move(copy))};
    return success;
}

Result ScriptedSDK::copyLobbyDetails(LobbyHandle, const std::string& lobbyID, ProductUserID localUser,
                                     LobbyDetailsHandle& details)
{
    record("copyLobbyDetails lobby=" + lobbyID + " user=" + number(localUser.value));
    const Result result = takeFailure("copyLobbyDetails");
    return result != success ? result : copyDetails(lobbyID, details);
}

Result ScriptedSDK::copyLobbyDetailsByInviteID(LobbyHandle, const std::string& inviteID,
                                               LobbyDetailsHandle& details)
{
    record("copyLobbyDetailsByInviteID invite=" + inviteID);
    const Result result = takeFailure("copyLobbyDetailsByInviteID");
    if (result != success) {
        return result;
    }
    const auto found = invites.find(inviteID);
    if (found == invites.end()) {
        return notFound;
    }
    return copyDetails(found->second, details);
}

Result ScriptedSDK::copyLobbyDetailsByUIEventID(LobbyHandle, std::uint64_t uiEventID,
                                                LobbyDetailsHandle& details)
{
    record("copyLobbyDetailsByUIEventID event=" + number(uiEventID));
    const Result result = takeFailure("copyLobbyDetailsByUIEventID");
    if (result != success) {
        return result;
    }
    const auto found = uiEvents.find(uiEventID);
    if (found == uiEvents.end()) {
        return notFound;
    }
    return copyDetails(found->second, details);
}

std::uint32_t ScriptedSDK::getAttributeCount(LobbyDetailsHandle details)
{
    const Copy* copy = findCopy(details.value, "details");
    const ScriptedService::Lobby* lobby = copy != nullptr ? service->findLobby(copy->lobbyID) : nullptr;
    return lobby != nullptr ? static_cast<std::uint32_t>(lobby->attributes.size()) : 0;
}

Result ScriptedSDK::copyAttributeByIndex(LobbyDetailsHandle details, std::uint32_t index, Attribute& attribute)
{
    const Result result = takeFailure("copyAttributeByIndex");
    if (result != success) {
        return result;
    }
    const Copy* copy = findCopy(details.value, "details");
    const ScriptedService::Lobby* lobby = copy != nullptr ? service->findLobby(copy->lobbyID) : nullptr;
    if (lobby == nullptr || index >= lobby->attributes.size()) {
        return invalidParameters;
    }
    attribute = lobby->attributes[index];
    return success;
}

void ScriptedSDK::releaseLobbyDetails(LobbyDetailsHandle details)
{
    record("releaseLobbyDetails");
    giveBack(details.value, "details");
}

Result ScriptedSDK::updateLobbyModification(LobbyHandle, ProductUserID localUser, const std::string& lobbyID,
                                            LobbyModificationHandle& modification)
{
    record("updateLobbyModification lobby=" + lobbyID + " user=" + number(localUser.value));
    const Result result = takeFailure("updateLobbyModification");
    if (result != success) {
        return result;
    }
    const ScriptedService::Lobby* lobby = service->findLobby(lobbyID);
    if (lobby == nullptr) {
        return notFound;
    }
    if (lobby->owner != localUser) {
        return invalidUser;
    }
    Copy copy;
    copy.kind = "modification";
    copy.lobbyID = lobbyID;
    modification = LobbyModificationHandle{handOut(std::move(copy))};
    return success;
}

ScriptedSDK::Copy* ScriptedSDK::changeOf(LobbyModificationHandle modification, const std::string& call, Result& result)
{
    result = takeFailure(call);
    Copy* copy = findCopy(modification.value, "modification");
    if (result == success && copy == nullptr) {
        result = invalidParameters;
    }
    return result == success ? copy : nullptr;
}

Result ScriptedSDK::addAttribute(LobbyModificationHandle modification, const Attribute& attribute,
                                 AttributeVisibility visibility)
{
    record("addAttribute key=" + attribute.key + " type=" + level(attribute.type) + " visibility=" +
           level(visibility));
    Result result = success;
    Copy* copy = changeOf(modification, "addAttribute", result);
    if (copy == nullptr) {
        return result;
    }
    if (attribute.key.size() > maxLobbyAttributeKeyLength) {
        return limitExceeded;
    }
    copy->added.push_back(attribute);
    return success;
}

Result ScriptedSDK::removeAttribute(LobbyModificationHandle modification, const std::string& key)
{
    record("removeAttribute key=" + key);
    Result result = success;
    Copy* copy = changeOf(modification, "removeAttribute", result);
    if (copy == nullptr) {
        return result;
    }
    copy->removed.push_back(key);
    return success;
}

Result ScriptedSDK::setPermissionLevel(LobbyModificationHandle modification, PermissionLevel permission)
{
    record("setPermissionLevel permission=" + level(permission));
    Result result = success;
    Copy* copy = changeOf(modification, "setPermissionLevel", result);
    if (copy == nullptr) {
        return result;
    }
    copy->permissionSet = true;
    copy->permissionLevel = permission;
    return success;
}

void ScriptedSDK::releaseLobbyModification(LobbyModificationHandle modification)
{
    record("releaseLobbyModification");
    giveBack(modification.value, "modification");
}

void ScriptedSDK::updateLobby(LobbyHandle, LobbyModificationHandle modification, Completion<ResultInfo> completion)
{
    record("updateLobby");
    Result result = takeFailure("updateLobby");
    const Copy* copy = findCopy(modification.value, "modification");
    ScriptedService::Lobby* lobby = copy != nullptr ? service->findLobby(copy->lobbyID) : nullptr;
    if (result == success && lobby == nullptr) {
        result = notFound;
    }
    if (result == success) {
        for (const std::string& key : copy->removed) {
            service->removeAttribute(copy->lobbyID, key);
        }
        for (const Attribute& attribute : copy->added) {
            service->setAttribute(copy->lobbyID, attribute);
        }
        if (copy->permissionSet) {
            lobby->permissionLevel = copy->permissionLevel;
        }
        service->notifyUpdate(copy->lobbyID, this);
    }
    queue(completion, ResultInfo{result});
}

Result ScriptedSDK::createLobbySearch(LobbyHandle, std::uint32_t maxResults, LobbySearchHandle& search)
{
    record("createLobbySearch maxResults=" + number(maxResults));
    const Result result = takeFailure("createLobbySearch");
    if (result != success) {
        return result;
    }
    Copy copy;
    copy.kind = "search";
    search = LobbySearchHandle{handOut(std::move(copy))};
    return success;
}

Result ScriptedSDK::setSearchLobbyID(LobbySearchHandle search, const std::string& lobbyID)
{
    record("setSearchLobbyID lobby=" + lobbyID);
    const Result result = takeFailure("setSearchLobbyID");
    Copy* copy = findCopy(search.value, "search");
    if (result != success || copy == nullptr) {
        return result != success ? result : invalidParameters;
    }
    copy->lobbyID = lobbyID;
    return success;
}

void ScriptedSDK::findLobbies(LobbySearchHandle search, ProductUserID localUser, Completion<ResultInfo> completion)
{
    record("findLobbies user=" + number(localUser.value));
    Result result = takeFailure("findLobbies");
    Copy* copy = findCopy(search.value, "search");
    if (result == success && copy == nullptr) {
        result = invalidParameters;
    }
    if (result == success) {
        copy->results.clear();
        if (service->findLobby(copy->lobbyID) != nullptr) {
            copy->results.push_back(copy->lobbyID);
        }
    }
    queue(completion, ResultInfo{result});
}

std::uint32_t ScriptedSDK::getSearchResultCount(LobbySearchHandle search)
{
    const Copy* copy = findCopy(search.value, "search");
    return copy != nullptr ? static_cast<std::uint32_t>(copy->results.size()) : 0;
}

Result ScriptedSDK::copySearchResultByIndex(LobbySearchHandle search, std::uint32_t index, LobbyDetailsHandle& details)
{
    record("copySearchResultByIndex index=" + number(index));
    const Result result = takeFailure("copySearchResultByIndex");
    if (result != success) {
        return result;
    }
    const Copy* copy = findCopy(search.value, "search");
    if (copy == nullptr || index >= copy->results.size()) {
        return invalidParameters;
    }
    return copyDetails(copy->results[index], details);
}

void ScriptedSDK::releaseLobbySearch(LobbySearchHandle search)
{
    record("releaseLobbySearch");
    giveBack(search.value, "search");
}

void ScriptedSDK::addNotifyJoinLobbyAccepted(LobbyHandle, Completion<JoinLobbyAcceptedInfo> notification)
{
    record("addNotifyJoinLobbyAccepted");
    joinAcceptedNotifications.push_back(std::move(notification));
}

void ScriptedSDK::addNotifyLobbyInviteAccepted(LobbyHandle, Completion<LobbyInviteAcceptedInfo> notification)
{
    record("addNotifyLobbyInviteAccepted");
    inviteAcceptedNotifications.push_back(std::move(notification));
}

void ScriptedSDK::addNotifyLobbyUpdateReceived(LobbyHandle, Completion<LobbyUpdateReceivedInfo> notification)
{
    record("addNotifyLobbyUpdateReceived");
    updateNotifications.push_back(std::move(notification));
}

} // namespace ferun::distribution::eos
