#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ferun::distribution::eos {

// The one boundary between the game and the online-services library: every call the game
// makes, and nothing else. The library itself cannot be part of this build, so the game links
// AbsentSDK, whose platform never comes up, and tests link ScriptedSDK, which plays the
// service's side. An adapter to the real library implements this class and nothing more.
//
// Rules every implementation keeps:
// - Completions and notifications run only inside tick(), on the thread that calls it.
// - Handles are opaque numbers; 0 is none. Copies handed out (details, searches,
//   modifications, auth tokens) are released by the caller with the matching release call.
// - Texts handed in are copied before the call returns.

// 0 is success; resultToString gives the text that log lines and exceptions carry.
using Result = std::int32_t;
inline constexpr Result success = 0;

template <typename Tag>
struct Handle {
    std::uint64_t value = 0;

    explicit operator bool() const { return value != 0; }
    friend bool operator==(Handle, Handle) = default;
};

using PlatformHandle = Handle<struct PlatformTag>;
using AuthHandle = Handle<struct AuthTag>;
using ConnectHandle = Handle<struct ConnectTag>;
using LobbyHandle = Handle<struct LobbyTag>;
using UIHandle = Handle<struct UITag>;
using AuthTokenHandle = Handle<struct AuthTokenTag>;
using LobbyDetailsHandle = Handle<struct LobbyDetailsTag>;
using LobbySearchHandle = Handle<struct LobbySearchTag>;
using LobbyModificationHandle = Handle<struct LobbyModificationTag>;
using ContinuanceToken = Handle<struct ContinuanceTag>;
// The player's account and the game's own user of that account.
using AccountID = Handle<struct AccountTag>;
using ProductUserID = Handle<struct ProductUserTag>;

// A lobby holds at most this many attributes, and an attribute's key is at most this long.
inline constexpr std::uint32_t maxLobbyAttributes = 64;
inline constexpr std::uint32_t maxLobbyAttributeKeyLength = 64;

// --- Platform and logging ------------------------------------------------------------------

// Levels of the library's log records: fatal 100, error 200, warning 300, informational 400
// and above.
inline constexpr std::int32_t logLevelWarning = 300;
inline constexpr std::int32_t logLevelInfo = 400;

struct LogMessage {
    std::string_view category;
    std::string_view message;
    std::int32_t level = 0;
};
using LogCallback = void (*)(const LogMessage& message);

struct InitializeOptions {
    std::string productName;
    std::string productVersion;
};

// The platform record; every option not named here is left at its zero value.
struct PlatformOptions {
    std::string productID;
    std::string sandboxID;
    std::string clientID;
    std::string clientSecret;
    std::string deploymentID;
    bool isServer = false;
    std::uint64_t flags = 0;
    std::uint32_t tickBudgetMilliseconds = 0;
};

// --- Accounts ------------------------------------------------------------------------------

enum class LoginCredentialType : std::int32_t {
    ExchangeCode = 1,
    PersistentAuth = 2,
    AccountPortal = 6,
};

// Scope flags of an account login: basic profile 1, friends list 2, presence 4.
inline constexpr std::uint32_t authScopeBasicProfile = 1;
inline constexpr std::uint32_t authScopeFriendsList = 2;
inline constexpr std::uint32_t authScopePresence = 4;

struct AuthLoginOptions {
    LoginCredentialType type = LoginCredentialType::PersistentAuth;
    // The exchange code; empty for the other kinds. A secret: never logged.
    std::string token;
    std::uint32_t scopeFlags = 0;
};

struct AuthToken {
    AuthTokenHandle handle;
    // What the game's user login presents. A secret: never logged.
    std::string accessToken;
};

// Login states reported by the status notifications: 0 not logged in, 1 using a local
// profile, 2 logged in; other values may come and mean nothing to the game.
inline constexpr std::int32_t loginStatusNotLoggedIn = 0;
inline constexpr std::int32_t loginStatusUsingLocalProfile = 1;
inline constexpr std::int32_t loginStatusLoggedIn = 2;

// The external credential of the game's user login: the account's own token.
inline constexpr std::int32_t externalCredentialAccount = 0;

struct ConnectLoginOptions {
    std::string token;
    std::int32_t type = externalCredentialAccount;
};

struct ResultInfo {
    Result result = success;
};

struct AuthLoginInfo {
    Result result = success;
    AccountID accountID;
};

struct ConnectLoginInfo {
    Result result = success;
    ProductUserID productUserID;
    // Given with a failed login of an account that has no user of this game yet.
    ContinuanceToken continuanceToken;
};

struct CreateUserInfo {
    Result result = success;
    ProductUserID productUserID;
};

struct LoginStatusInfo {
    std::int32_t status = loginStatusNotLoggedIn;
};

struct AuthExpirationInfo {
    ProductUserID productUserID;
};

// --- Lobbies -------------------------------------------------------------------------------

enum class PermissionLevel : std::int32_t {
    PublicAdvertised = 0,
    JoinViaPresence = 1,
    InviteOnly = 2,
};

enum class AttributeType : std::int32_t {
    Boolean = 0,
    Int64 = 1,
    Double = 2,
    String = 3,
};

enum class AttributeVisibility : std::int32_t {
    Public = 0,
    Private = 1,
};

// One lobby attribute, copied out of the library (its own copy is released at once). value
// holds the text of a string attribute; for the other types it is empty.
struct Attribute {
    std::string key;
    AttributeType type = AttributeType::String;
    std::string value;
};

// Every option not named here is false or empty.
struct CreateLobbyOptions {
    ProductUserID localUser;
    std::uint32_t maxMembers = 0;
    PermissionLevel permissionLevel = PermissionLevel::PublicAdvertised;
    bool presenceEnabled = false;
    bool allowInvites = false;
    bool enableJoinByID = false;
};

struct LobbyInfo {
    Result result = success;
    std::string lobbyID;
};

struct JoinLobbyAcceptedInfo {
    std::uint64_t uiEventID = 0;
};

struct LobbyInviteAcceptedInfo {
    std::string inviteID;
};

struct LobbyUpdateReceivedInfo {
    std::string lobbyID;
};

// ---------------------------------------------------------------------------------------------

template <typename Info>
using Completion = std::function<void(const Info&)>;

class SDK {
public:
    SDK() = default;
    SDK(const SDK&) = delete;
    SDK& operator=(const SDK&) = delete;
    virtual ~SDK() = default;

    virtual std::string resultToString(Result result) = 0;

    // Platform.
    virtual Result initialize(const InitializeOptions& options) = 0;
    virtual Result shutdown() = 0;
    virtual std::string getVersion() = 0;
    // Level for every log category.
    virtual Result setLogLevel(std::int32_t level) = 0;
    virtual Result setLogCallback(LogCallback callback) = 0;
    // None when the platform cannot be created.
    virtual PlatformHandle createPlatform(const PlatformOptions& options) = 0;
    virtual void tick(PlatformHandle platform) = 0;
    virtual void releasePlatform(PlatformHandle platform) = 0;
    virtual AuthHandle getAuthInterface(PlatformHandle platform) = 0;
    virtual ConnectHandle getConnectInterface(PlatformHandle platform) = 0;
    virtual LobbyHandle getLobbyInterface(PlatformHandle platform) = 0;
    virtual UIHandle getUIInterface(PlatformHandle platform) = 0;

    // The player's account.
    virtual void authLogin(AuthHandle auth, const AuthLoginOptions& options, Completion<AuthLoginInfo> completion) = 0;
    virtual Result copyUserAuthToken(AuthHandle auth, AccountID account, AuthToken& token) = 0;
    virtual void releaseAuthToken(AuthTokenHandle token) = 0;
    virtual void authLogout(AuthHandle auth, AccountID account, Completion<ResultInfo> completion) = 0;
    virtual void deletePersistentAuth(AuthHandle auth, Completion<ResultInfo> completion) = 0;
    virtual void addNotifyAuthLoginStatusChanged(AuthHandle auth, Completion<LoginStatusInfo> notification) = 0;

    // The game's user of the account.
    virtual void connectLogin(ConnectHandle connect, const ConnectLoginOptions& options,
                              Completion<ConnectLoginInfo> completion) = 0;
    virtual void createUser(ConnectHandle connect, ContinuanceToken token, Completion<CreateUserInfo> completion) = 0;
    virtual void addNotifyConnectLoginStatusChanged(ConnectHandle connect, Completion<LoginStatusInfo> notification) = 0;
    virtual void addNotifyAuthExpiration(ConnectHandle connect, Completion<AuthExpirationInfo> notification) = 0;

    // Lobbies.
    virtual void createLobby(LobbyHandle lobby, const CreateLobbyOptions& options, Completion<LobbyInfo> completion) = 0;
    virtual void joinLobby(LobbyHandle lobby, LobbyDetailsHandle details, ProductUserID localUser,
                           bool presenceEnabled, Completion<LobbyInfo> completion) = 0;
    virtual void leaveLobby(LobbyHandle lobby, ProductUserID localUser, const std::string& lobbyID,
                            Completion<LobbyInfo> completion) = 0;
    virtual Result copyLobbyDetails(LobbyHandle lobby, const std::string& lobbyID, ProductUserID localUser,
                                    LobbyDetailsHandle& details) = 0;
    virtual Result copyLobbyDetailsByInviteID(LobbyHandle lobby, const std::string& inviteID,
                                              LobbyDetailsHandle& details) = 0;
    virtual Result copyLobbyDetailsByUIEventID(LobbyHandle lobby, std::uint64_t uiEventID,
                                               LobbyDetailsHandle& details) = 0;
    virtual std::uint32_t getAttributeCount(LobbyDetailsHandle details) = 0;
    virtual Result copyAttributeByIndex(LobbyDetailsHandle details, std::uint32_t index, Attribute& attribute) = 0;
    virtual void releaseLobbyDetails(LobbyDetailsHandle details) = 0;
    virtual Result updateLobbyModification(LobbyHandle lobby, ProductUserID localUser, const std::string& lobbyID,
                                           LobbyModificationHandle& modification) = 0;
    virtual Result addAttribute(LobbyModificationHandle modification, const Attribute& attribute,
                                AttributeVisibility visibility) = 0;
    virtual Result removeAttribute(LobbyModificationHandle modification, const std::string& key) = 0;
    virtual Result setPermissionLevel(LobbyModificationHandle modification, PermissionLevel level) = 0;
    virtual void releaseLobbyModification(LobbyModificationHandle modification) = 0;
    virtual void updateLobby(LobbyHandle lobby, LobbyModificationHandle modification,
                             Completion<ResultInfo> completion) = 0;
    virtual Result createLobbySearch(LobbyHandle lobby, std::uint32_t maxResults, LobbySearchHandle& search) = 0;
    virtual Result setSearchLobbyID(LobbySearchHandle search, const std::string& lobbyID) = 0;
    virtual void findLobbies(LobbySearchHandle search, ProductUserID localUser, Completion<ResultInfo> completion) = 0;
    virtual std::uint32_t getSearchResultCount(LobbySearchHandle search) = 0;
    virtual Result copySearchResultByIndex(LobbySearchHandle search, std::uint32_t index,
                                           LobbyDetailsHandle& details) = 0;
    virtual void releaseLobbySearch(LobbySearchHandle search) = 0;
    virtual void addNotifyJoinLobbyAccepted(LobbyHandle lobby, Completion<JoinLobbyAcceptedInfo> notification) = 0;
    virtual void addNotifyLobbyInviteAccepted(LobbyHandle lobby, Completion<LobbyInviteAcceptedInfo> notification) = 0;
    virtual void addNotifyLobbyUpdateReceived(LobbyHandle lobby, Completion<LobbyUpdateReceivedInfo> notification) = 0;

    // The overlay.
    virtual void showFriends(UIHandle ui, AccountID account, Completion<ResultInfo> completion) = 0;
};

} // namespace ferun::distribution::eos
