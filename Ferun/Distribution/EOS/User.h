#pragma once

#include "Ferun/Core/Listenable.h"
#include "Ferun/Distribution/EOS/RequestGuard.h"
#include "Ferun/Distribution/EOS/SDK.h"
#include "Ferun/Distribution/EOS/UserListener.h"
#include "Ferun/Distribution/EOS/UserMessage.h"

namespace ferun::distribution::eos {

class EOS;

// The player's login in two stages: the account (with the exchange code the launcher passed,
// the login the library kept from an earlier run, or the web browser), then, with the
// account's token, the game's own user of that account, created when there is none yet. The
// listeners hear when a login or logout succeeds or fails.
//
// Completions of an outdated request of the login (a login, the user stage, a logout replaced
// by a newer one) are dropped, as are completions arriving after the object is gone.
class User : public ferun::core::Listenable<UserListener> {
public:
    // Registers the status notifications and starts the login at once.
    explicit User(EOS& eos);
    User(const User&) = delete;
    User& operator=(const User&) = delete;
    ~User();

    // With the first argument that holds "-AUTH_PASSWORD=", else with the kept login.
    void logIn();
    void logInWithWebBrowser();
    // The user stage with a fresh copy of the account's token.
    void logInConnect();
    void logOut();
    void showFriendsOverlay();
    // Clears the login after a logout and deletes the kept login, once per logout.
    void completeLogOut();

    bool isLoggedIn() const { return static_cast<bool>(accountID) && static_cast<bool>(productUserID); }
    AccountID getAccountID() const { return accountID; }
    ProductUserID getProductUserID() const { return productUserID; }

    // Gives the library's copy of the token back (before the library stops).
    void releaseHandles();

private:
    void authLogin(LoginCredentialType type, const std::string& token);
    void releaseAuthToken();
    std::string getResultText(Result result) const;

    void onAuthLogin(const AuthLoginInfo& info);
    void onAuthLogout(const ResultInfo& info);
    void onConnectLogin(const ConnectLoginInfo& info);
    void onConnectCreateUser(const CreateUserInfo& info);
    void onDeletePersistentAuth(const ResultInfo& info);
    void onShowFriendsOverlay(const ResultInfo& info);
    void onAuthLoginStatusChanged(const LoginStatusInfo& info);
    void onConnectLoginStatusChanged(const LoginStatusInfo& info);
    void onConnectAuthExpiration(const AuthExpirationInfo& info);

    AuthHandle authHandle;
    EOS& eos;
    AuthToken authToken;
    AccountID accountID;
    ConnectHandle connectHandle;
    ProductUserID productUserID;
    // The login's steps: each new one outdates the one before.
    RequestGuard loginRequests;
    // Requests nothing replaces, and the notifications.
    RequestGuard otherRequests;
};

} // namespace ferun::distribution::eos
