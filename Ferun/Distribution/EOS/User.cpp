#include "Ferun/Distribution/EOS/User.h"

#include "Ferun/Core/Logger.h"
#include "Ferun/Core/SecretMasker.h"
#include "Ferun/Distribution/EOS/EOS.h"

namespace ferun::distribution::eos {

using ferun::core::logger;

namespace {

// The launcher passes the exchange code as one argument: this prefix and the code.
constexpr std::string_view exchangeCodePrefix = ferun::core::SecretMasker::authPasswordSwitch;

} // namespace

User::User(EOS& eos) : eos(eos)
{
    SDK& sdk = eos.getSDK();
    authHandle = sdk.getAuthInterface(eos.getPlatform());
    connectHandle = sdk.getConnectInterface(eos.getPlatform());
    sdk.addNotifyAuthLoginStatusChanged(
        authHandle, otherRequests.whileAlive<LoginStatusInfo>([this](const auto& info) { onAuthLoginStatusChanged(info); }));
    sdk.addNotifyConnectLoginStatusChanged(connectHandle, otherRequests.whileAlive<LoginStatusInfo>([this](const auto& info) {
        onConnectLoginStatusChanged(info);
    }));
    sdk.addNotifyAuthExpiration(connectHandle, otherRequests.whileAlive<AuthExpirationInfo>([this](const auto& info) {
        onConnectAuthExpiration(info);
    }));
    logIn();
}

User::~User() { releaseHandles(); }

void User::logIn()
{
    for (const std::string& argument : eos.getArguments()) {
        if (argument.size() < exchangeCodePrefix.size()) {
            continue;
        }
        const std::size_t at = argument.find(exchangeCodePrefix);
        if (at != std::string::npos) {
            const std::string code = argument.substr(at + exchangeCodePrefix.size());
            EOS::addSecret(code);
            logger.log("[EOS] Logging in with exchange code ...");
            authLogin(LoginCredentialType::ExchangeCode, code);
            return;
        }
    }
    logger.log("[EOS] Logging in with device token ...");
    authLogin(LoginCredentialType::PersistentAuth, {});
}

void User::logInWithWebBrowser()
{
    logger.log("[EOS] Logging in with web browser ...");
    authLogin(LoginCredentialType::AccountPortal, {});
}

void User::authLogin(LoginCredentialType type, const std::string& token)
{
    AuthLoginOptions options;
    options.type = type;
    options.token = token;
    options.scopeFlags = authScopeBasicProfile | authScopeFriendsList | authScopePresence;
    eos.getSDK().authLogin(authHandle, options,
                           loginRequests.latest<AuthLoginInfo>([this](const auto& info) { onAuthLogin(info); }));
}

void User::onAuthLogin(const AuthLoginInfo& info)
{
    accountID = info.accountID;
    releaseAuthToken();
    productUserID = {};
    if (info.result != success) {
        FERUN_LOG_WARNING("[EOS] Failed logging in: " + getResultText(info.result) + ".");
        getListeners().send(UserLogInFailedMessage());
        return;
    }
    logInConnect();
}

void User::logInConnect()
{
    releaseAuthToken();
    const Result result = eos.getSDK().copyUserAuthToken(authHandle, accountID, authToken);
    if (result != success) {
        authToken = {};
        FERUN_LOG_WARNING("[EOS] EOS_Auth_CopyUserAuthToken: " + getResultText(result) + ".");
        logOut();
        return;
    }
    ConnectLoginOptions options;
    options.token = authToken.accessToken;
    options.type = externalCredentialAccount;
    eos.getSDK().connectLogin(connectHandle, options,
                              loginRequests.latest<ConnectLoginInfo>([this](const auto& info) { onConnectLogin(info); }));
}

void User::onConnectLogin(const ConnectLoginInfo& info)
{
    // The account may have been logged out while the game's user was being logged in.
    if (!accountID) {
        return;
    }
    if (info.result != success) {
        // Every failure is taken for an account that has no user of this game yet.
        logger.log("[EOS] Account has no associated Connect user: " + getResultText(info.result) + ".");
        logger.log("[EOS] Creating Connect user ...");
        eos.getSDK().createUser(connectHandle, info.continuanceToken,
                                loginRequests.latest<CreateUserInfo>([this](const auto& created) {
                                    onConnectCreateUser(created);
                                }));
        return;
    }
    // A renewed login of the same user changes nothing.
    if (info.productUserID != productUserID) {
        productUserID = info.productUserID;
        logger.log("[EOS] Logged in.");
        getListeners().send(UserLogInSucceededMessage());
    }
}

void User::onConnectCreateUser(const CreateUserInfo& info)
{
    if (!accountID) {
        return;
    }
    if (info.result != success) {
        FERUN_LOG_WARNING("[EOS] Failed logging in: " + getResultText(info.result) + ".");
        getListeners().send(UserLogInFailedMessage());
        return;
    }
    productUserID = info.productUserID;
    logger.log("[EOS] Logged in.");
    getListeners().send(UserLogInSucceededMessage());
}

void User::onConnectAuthExpiration(const AuthExpirationInfo& info)
{
    if (productUserID && info.productUserID == productUserID) {
        logInConnect();
    }
}

void User::onAuthLoginStatusChanged(const LoginStatusInfo& info)
{
    switch (info.status) {
    case loginStatusNotLoggedIn:
        logger.log("[EOS] Auth login status changed: EOS_LS_NotLoggedIn.");
        completeLogOut();
        break;
    case loginStatusUsingLocalProfile:
        logger.log("[EOS] Auth login status changed: EOS_LS_UsingLocalProfile.");
        break;
    case loginStatusLoggedIn:
        logger.log("[EOS] Auth login status changed: EOS_LS_LoggedIn.");
        break;
    default:
        break;
    }
}

void User::onConnectLoginStatusChanged(const LoginStatusInfo& info)
{
    switch (info.status) {
    case loginStatusNotLoggedIn:
        logger.log("[EOS] Connect login status changed: EOS_LS_NotLoggedIn.");
        logOut();
        break;
    case loginStatusUsingLocalProfile:
        logger.log("[EOS] Connect login status changed: EOS_LS_UsingLocalProfile.");
        break;
    case loginStatusLoggedIn:
        logger.log("[EOS] Connect login status changed: EOS_LS_LoggedIn.");
        break;
    default:
        break;
    }
}

void User::logOut()
{
    logger.log("[EOS] Logging out ...");
    if (!accountID) {
        FERUN_LOG_WARNING("[EOS] Not logged in.");
        return;
    }
    eos.getSDK().authLogout(authHandle, accountID,
                            loginRequests.latest<ResultInfo>([this](const auto& info) { onAuthLogout(info); }));
}

void User::onAuthLogout(const ResultInfo& info)
{
    if (info.result != success) {
        FERUN_LOG_WARNING("[EOS] Failed logging out: " + getResultText(info.result) + ".");
        getListeners().send(UserLogOutFailedMessage());
        return;
    }
    completeLogOut();
}

void User::completeLogOut()
{
    if (!accountID) {
        return;
    }
    accountID = {};
    releaseAuthToken();
    productUserID = {};
    logger.log("[EOS] Logged out.");
    getListeners().send(UserLogOutSucceededMessage());
    // Otherwise the next start would log the same account in again.
    logger.log("[EOS] Deleting persistent auth ...");
    eos.getSDK().deletePersistentAuth(
        authHandle, otherRequests.whileAlive<ResultInfo>([this](const auto& info) { onDeletePersistentAuth(info); }));
}

void User::onDeletePersistentAuth(const ResultInfo& info)
{
    if (info.result != success) {
        FERUN_LOG_WARNING("[EOS] Failed deleting persistent auth: " + getResultText(info.result) + ".");
        return;
    }
    logger.log("[EOS] Deleted persistent auth.");
}

void User::showFriendsOverlay()
{
    logger.log("[EOS] Showing friends overlay ...");
    SDK& sdk = eos.getSDK();
    sdk.showFriends(sdk.getUIInterface(eos.getPlatform()), accountID,
                    otherRequests.whileAlive<ResultInfo>([this](const auto& info) { onShowFriendsOverlay(info); }));
}

void User::onShowFriendsOverlay(const ResultInfo& info)
{
    if (info.result != success) {
        FERUN_LOG_WARNING("[EOS] Failed showing friends overlay: " + getResultText(info.result) + ".");
    }
}

void User::releaseHandles() { releaseAuthToken(); }

void User::releaseAuthToken()
{
    if (authToken.handle) {
        eos.getSDK().releaseAuthToken(authToken.handle);
    }
    authToken = {};
}

std::string User::getResultText(Result result) const { return eos.getSDK().resultToString(result); }

} // namespace ferun::distribution::eos
