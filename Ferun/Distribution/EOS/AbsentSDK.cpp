#include "Ferun/Distribution/EOS/AbsentSDK.h"

namespace ferun::distribution::eos {

std::string AbsentSDK::resultToString(Result result)
{
    return result == success ? "Success" : "NotAvailable";
}

// The library's own start and stop have nothing to do; the platform is what is missing.
Result AbsentSDK::initialize(const InitializeOptions&) { return success; }
Result AbsentSDK::shutdown() { return success; }
std::string AbsentSDK::getVersion() { return "none"; }
Result AbsentSDK::setLogLevel(std::int32_t) { return success; }
Result AbsentSDK::setLogCallback(LogCallback) { return success; }
PlatformHandle AbsentSDK::createPlatform(const PlatformOptions&) { return {}; }
void AbsentSDK::tick(PlatformHandle) {}
void AbsentSDK::releasePlatform(PlatformHandle) {}
AuthHandle AbsentSDK::getAuthInterface(PlatformHandle) { return {}; }
ConnectHandle AbsentSDK::getConnectInterface(PlatformHandle) { return {}; }
LobbyHandle AbsentSDK::getLobbyInterface(PlatformHandle) { return {}; }
UIHandle AbsentSDK::getUIInterface(PlatformHandle) { return {}; }

void AbsentSDK::authLogin(AuthHandle, const AuthLoginOptions&, Completion<AuthLoginInfo>) {}
Result AbsentSDK::copyUserAuthToken(AuthHandle, AccountID, AuthToken&) { return notAvailable; }
void AbsentSDK::releaseAuthToken(AuthTokenHandle) {}
void AbsentSDK::authLogout(AuthHandle, AccountID, Completion<ResultInfo>) {}
void AbsentSDK::deletePersistentAuth(AuthHandle, Completion<ResultInfo>) {}
void AbsentSDK::addNotifyAuthLoginStatusChanged(AuthHandle, Completion<LoginStatusInfo>) {}

void AbsentSDK::connectLogin(ConnectHandle, const ConnectLoginOptions&, Completion<ConnectLoginInfo>) {}
void AbsentSDK::createUser(ConnectHandle, ContinuanceToken, Completion<CreateUserInfo>) {}
void AbsentSDK::addNotifyConnectLoginStatusChanged(ConnectHandle, Completion<LoginStatusInfo>) {}
void AbsentSDK::addNotifyAuthExpiration(ConnectHandle, Completion<AuthExpirationInfo>) {}

void AbsentSDK::createLobby(LobbyHandle, const CreateLobbyOptions&, Completion<LobbyInfo>) {}
void AbsentSDK::joinLobby(LobbyHandle, LobbyDetailsHandle, ProductUserID, bool, Completion<LobbyInfo>) {}
void AbsentSDK::leaveLobby(LobbyHandle, ProductUserID, const std::string&, Completion<LobbyInfo>) {}
Result AbsentSDK::copyLobbyDetails(LobbyHandle, const std::string&, ProductUserID, LobbyDetailsHandle&)
{
    return notAvailable;
}
Result AbsentSDK::copyLobbyDetailsByInviteID(LobbyHandle, const std::string&, LobbyDetailsHandle&)
{
    return notAvailable;
}
Result AbsentSDK::copyLobbyDetailsByUIEventID(LobbyHandle, std::uint64_t, LobbyDetailsHandle&) { return notAvailable; }
std::uint32_t AbsentSDK::getAttributeCount(LobbyDetailsHandle) { return 0; }
Result AbsentSDK::copyAttributeByIndex(LobbyDetailsHandle, std::uint32_t, Attribute&) { return notAvailable; }
void AbsentSDK::releaseLobbyDetails(LobbyDetailsHandle) {}
Result AbsentSDK::updateLobbyModification(LobbyHandle, ProductUserID, const std::string&, LobbyModificationHandle&)
{
    return notAvailable;
}
Result AbsentSDK::addAttribute(LobbyModificationHandle, const Attribute&, AttributeVisibility) { return notAvailable; }
Result AbsentSDK::removeAttribute(LobbyModificationHandle, const std::string&) { return notAvailable; }
Result AbsentSDK::setPermissionLevel(LobbyModificationHandle, PermissionLevel) { return notAvailable; }
void AbsentSDK::releaseLobbyModification(LobbyModificationHandle) {}
void AbsentSDK::updateLobby(LobbyHandle, LobbyModificationHandle, Completion<ResultInfo>) {}
Result AbsentSDK::createLobbySearch(LobbyHandle, std::uint32_t, LobbySearchHandle&) { return notAvailable; }
Result AbsentSDK::setSearchLobbyID(LobbySearchHandle, const std::string&) { return notAvailable; }
void AbsentSDK::findLobbies(LobbySearchHandle, ProductUserID, Completion<ResultInfo>) {}
std::uint32_t AbsentSDK::getSearchResultCount(LobbySearchHandle) { return 0; }
Result AbsentSDK::copySearchResultByIndex(LobbySearchHandle, std::uint32_t, LobbyDetailsHandle&) { return notAvailable; }
void AbsentSDK::releaseLobbySearch(LobbySearchHandle) {}
void AbsentSDK::addNotifyJoinLobbyAccepted(LobbyHandle, Completion<JoinLobbyAcceptedInfo>) {}
void AbsentSDK::addNotifyLobbyInviteAccepted(LobbyHandle, Completion<LobbyInviteAcceptedInfo>) {}
void AbsentSDK::addNotifyLobbyUpdateReceived(LobbyHandle, Completion<LobbyUpdateReceivedInfo>) {}

void AbsentSDK::showFriends(UIHandle, AccountID, Completion<ResultInfo>) {}

} // namespace ferun::distribution::eos
