#pragma once

#include "Ferun/Distribution/EOS/SDK.h"

namespace ferun::distribution::eos {

// The boundary as it stands in a build without the online-services library: the library
// starts and stops, but no platform can be created, so the platform start-up fails there and
// nothing else is ever reached. The other calls fail at once and complete nothing.
class AbsentSDK : public SDK {
public:
    // The result of every call that needs the library.
    static constexpr Result notAvailable = 1;

    std::string resultToString(Result result) override;

    Result initialize(const InitializeOptions& options) override;
    Result shutdown() override;
    std::string getVersion() override;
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
};

} // namespace ferun::distribution::eos
