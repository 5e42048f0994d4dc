#pragma once

#include "Ferun/Distribution/EOS/SDK.h"
#include "Support/Distribution/EOS/ScriptedService.h"

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ferun::distribution::eos {

// One player's library as tests script it. Calls act on the shared service at once, and their
// completions and the service's notifications wait in a queue that only tick() empties, as
// the real library does. Each call leaves one line in the call record with the options that
// matter; the next calls of a kind can be made to fail with a chosen result; every copy handed
// out is tracked until it is given back.
class ScriptedSDK : public SDK {
public:
    // Results as this library names them.
    static constexpr Result invalidAuth = 1;
    static constexpr Result notFound = 2;
    static constexpr Result noConnection = 3;
    static constexpr Result canceled = 4;
    static constexpr Result invalidUser = 5;
    static constexpr Result invalidParameters = 6;
    static constexpr Result limitExceeded = 7;

    explicit ScriptedSDK(std::shared_ptr<ScriptedService> service = std::make_shared<ScriptedService>());
    ~ScriptedSDK() override;

    ScriptedService& getService() const { return *service; }

    // The player's side of the accounts. Exchange codes work once.
    void addExchangeCode(const std::string& code, const std::string& accountName) { exchangeCodes[code] = accountName; }
    // The login the library keeps between runs; empty for none.
    void setKeptLogin(const std::string& accountName) { keptLogin = accountName; }
    const std::string& getKeptLogin() const { return keptLogin; }
    // Who logs in through the browser; empty when the player closes it.
    void setBrowserAccount(const std::string& accountName) { browserAccount = accountName; }

    // The next calls of that kind (the call record's first word) fail with the result; for
    // createPlatform any result gives no platform.
    void failNext(const std::string& call, Result result) { failures[call].push_back(result); }

    const std::vector<std::string>& getCalls() const { return calls; }
    // The calls whose record starts with the text.
    std::vector<std::string> getCalls(const std::string& prefix) const;
    void clearCalls() { calls.clear(); }
    // Copies not given back, one "<kind> <handle>" each.
    std::vector<std::string> getLiveHandles() const;
    std::size_t getPendingCount() const { return pending.size(); }
    const std::string& getLastAccessToken() const { return lastAccessToken; }

    // The service's side, delivered with the next tick.
    void sendLog(const std::string& category, const std::string& message, std::int32_t level);
    void changeAuthStatus(std::int32_t status);
    void changeConnectStatus(std::int32_t status);
    void expireAuth(ProductUserID user);
    void acceptInvite(const std::string& lobbyID);
    void acceptJoinRequest(const std::string& lobbyID);
    // Called by the service for a lobby this player is in.
    void queueLobbyUpdate(const std::string& lobbyID);
    // Runs completions with the platform ticks of any instance; for tests of what arrives late.
    void deliver();

    std::string resultToString(Result result) override;

    Result initialize(const InitializeOptions& options) override;
    Result shutdown() override;
    std::string getVersion() override { return "1.0.0-scripted"; }
    Result setLogLevel(std::int32_t level) override;
    Result setLogCallback(LogCallback callback) override;
    PlatformHandle createPlatform(const PlatformOptions& options) override;
    void tick(PlatformHandle platform) override;
    void releasePlatform(PlatformHandle platform) override;
    AuthHandle getAuthInterface(PlatformHandle platform) override;
    ConnectHandle getConnectInterface(PlatformHandle platform) override;
    LobbyHandle getLobbyInterface(PlatformHandle platform) override;
    UIHandle getUIInterface(PlatformHandle platform) override;

    void authLogin(AuthHandle auth, const AuthLoginOptions& options, Completion<AuthLoginInfo> completion) override;
    Result copyUserAuthToken(AuthHandle auth, AccountID account, AuthToken& token) override;
    void releaseAuthToken(AuthTokenHandle token) override;
    void authLogout(AuthHandle auth, AccountID account, Completion<ResultInfo> completion) override;
    void deletePersistentAuth(AuthHandle auth, Completion<ResultInfo> completion) override;
    void addNotifyAuthLoginStatusChanged(AuthHandle auth, Completion<LoginStatusInfo> notification) override;

    void connectLogin(ConnectHandle connect, const ConnectLoginOptions& options,
                      Completion<ConnectLoginInfo> completion) override;
    void createUser(ConnectHandle connect, ContinuanceToken token, Completion<CreateUserInfo> completion) override;
    void addNotifyConnectLoginStatusChanged(ConnectHandle connect, Completion<LoginStatusInfo> notification) override;
    void addNotifyAuthExpiration(ConnectHandle connect, Completion<AuthExpirationInfo> notification) override;

    void createLobby(LobbyHandle lobby, const CreateLobbyOptions& options, Completion<LobbyInfo> completion) override;
    void joinLobby(LobbyHandle lobby, LobbyDetailsHandle details, ProductUserID localUser, bool presenceEnabled,
                   Completion<LobbyInfo> completion) override;
    void leaveLobby(LobbyHandle lobby, ProductUserID localUser, const std::string& lobbyID,
                    Completion<LobbyInfo> completion) override;
    Result copyLobbyDetails(LobbyHandle lobby, const std::string& lobbyID, ProductUserID localUser,
                            LobbyDetailsHandle& details) override;
    Result copyLobbyDetailsByInviteID(LobbyHandle lobby, const std::string& inviteID,
                                      LobbyDetailsHandle& details) override;
    Result copyLobbyDetailsByUIEventID(LobbyHandle lobby, std::uint64_t uiEventID,
                                       LobbyDetailsHandle& details) override;
    std::uint32_t getAttributeCount(LobbyDetailsHandle details) override;
    Result copyAttributeByIndex(LobbyDetailsHandle details, std::uint32_t index, Attribute& attribute) override;
    void releaseLobbyDetails(LobbyDetailsHandle details) override;
    Result updateLobbyModification(LobbyHandle lobby, ProductUserID localUser, const std::string& lobbyID,
                                   LobbyModificationHandle& modification) override;
    Result addAttribute(LobbyModificationHandle modification, const Attribute& attribute,
                        AttributeVisibility visibility) override;
    Result removeAttribute(LobbyModificationHandle modification, const std::string& key) override;
    Result setPermissionLevel(LobbyModificationHandle modification, PermissionLevel level) override;
    void releaseLobbyModification(LobbyModificationHandle modification) override;
    void updateLobby(LobbyHandle lobby, LobbyModificationHandle modification,
                     Completion<ResultInfo> completion) override;
    Result createLobbySearch(LobbyHandle lobby, std::uint32_t maxResults, LobbySearchHandle& search) override;
    Result setSearchLobbyID(LobbySearchHandle search, const std::string& lobbyID) override;
    void findLobbies(LobbySearchHandle search, ProductUserID localUser, Completion<ResultInfo> completion) override;
    std::uint32_t getSearchResultCount(LobbySearchHandle search) override;
    Result copySearchResultByIndex(LobbySearchHandle search, std::uint32_t index,
                                   LobbyDetailsHandle& details) override;
    void releaseLobbySearch(LobbySearchHandle search) override;
    void addNotifyJoinLobbyAccepted(LobbyHandle lobby, Completion<JoinLobbyAcceptedInfo> notification) override;
    void addNotifyLobbyInviteAccepted(LobbyHandle lobby, Completion<LobbyInviteAcceptedInfo> notification) override;
    void addNotifyLobbyUpdateReceived(LobbyHandle lobby, Completion<LobbyUpdateReceivedInfo> notification) override;

    void showFriends(UIHandle ui, AccountID account, Completion<ResultInfo> completion) override;

private:
    // A copy handed out: what it refers to.
    struct Copy {
        std::string kind;
        std::string lobbyID;
        std::vector<std::string> results;
        std::string accountName;
        // A modification's changes, applied by updateLobby.
        std::vector<Attribute> added;
        std::vector<std::string> removed;
        bool permissionSet = false;
        PermissionLevel permissionLevel = PermissionLevel::PublicAdvertised;
    };

    Result takeFailure(const std::string& call);
    void record(std::string line) { calls.push_back(std::move(line)); }
    template <typename Info>
    void queue(const Completion<Info>& completion, const Info& info);
    std::uint64_t handOut(Copy copy);
    Copy* findCopy(std::uint64_t handle, const char* kind);
    void giveBack(std::uint64_t handle, const char* kind);
    std::string accountOfToken(const std::string& accessToken) const;
    Result copyDetails(const std::string& lobbyID, LobbyDetailsHandle& details);
    // The modification a change goes into, or none with the result that refuses the change.
    Copy* changeOf(LobbyModificationHandle modification, const std::string& call, Result& result);

    std::shared_ptr<ScriptedService> service;
    std::map<std::string, std::string> exchangeCodes;
    std::string keptLogin;
    std::string browserAccount;
    std::set<std::string> loggedIn;
    std::map<std::string, std::deque<Result>> failures;
    std::vector<std::string> calls;
    std::map<std::uint64_t, Copy> copies;
    std::map<std::uint64_t, std::string> continuanceTokens;
    std::map<std::string, std::string> invites;
    std::map<std::uint64_t, std::string> uiEvents;
    std::string lastAccessToken;

    bool initialized = false;
    LogCallback logCallback = nullptr;
    PlatformHandle platform;
    std::vector<std::function<void()>> pending;
    std::vector<Completion<LoginStatusInfo>> authStatusNotifications;
    std::vector<Completion<LoginStatusInfo>> connectStatusNotifications;
    std::vector<Completion<AuthExpirationInfo>> expirationNotifications;
    std::vector<Completion<JoinLobbyAcceptedInfo>> joinAcceptedNotifications;
    std::vector<Completion<LobbyInviteAcceptedInfo>> inviteAcceptedNotifications;
    std::vector<Completion<LobbyUpdateReceivedInfo>> updateNotifications;
};

} // namespace ferun::distribution::eos
