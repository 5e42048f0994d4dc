#include "Players.h"
#include "Support/LogCapture.h"
#include "Support/LogWarnings.h"

#include <gtest/gtest.h>

using namespace ferun::test::eos;
using ferun::test::getWarnings;
using ferun::test::LogCapture;

namespace {

using Lines = std::vector<std::string>;

// A started player whose login and lobby messages are recorded.
struct Login {
    explicit Login(std::vector<std::string> arguments) : core(std::move(arguments)), player(core, service) {}

    void start()
    {
        player.start();
        player.user().getListeners().add(recorder);
    }

    // The platform's lines after its start.
    // Started and logged in with the kept login of the account; the messages so far dropped.
    void startLoggedIn(const std::string& account)
    {
        player.sdk->setKeptLogin(account);
        service->addProductUser(account);
        start();
        player.tick(2);
        recorder.take();
    }

    Lines lines() const
    {
        Lines found = platformLines(capture.getLines());
        std::erase_if(found, [](const std::string& line) { return line.rfind("[EOS] Initialized", 0) == 0; });
        return found;
    }

    LogCapture capture;
    std::shared_ptr<ScriptedService> service = std::make_shared<ScriptedService>();
    TestCore core;
    Player player;
    Recorder recorder;
};

} // namespace

TEST(EOSUser, ExchangeCodeFromTheCommandLine)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string call;
    };
    const std::vector<Case> cases = {
        {{"-EpicPortal", "-AUTH_PASSWORD=a1b2c3d4e5"}, "authLogin type=1 token=a1b2c3d4e5 scopes=7"},
        {{"-AUTH_PASSWORD="}, "authLogin type=1 token= scopes=7"},
        {{"-AUTH_PASSWORD=first", "-AUTH_PASSWORD=second"}, "authLogin type=1 token=first scopes=7"},
        {{"-AUTH_LOGIN=unused", "-AUTH_TYPE=exchangecode", "-AUTH_PASSWORD=xyz"}, "authLogin type=1 token=xyz scopes=7"},
        {{"prefix-AUTH_PASSWORD=tail"}, "authLogin type=1 token=tail scopes=7"},
        {{"-AUTH_PASSWORD", "AUTH_PASSWORD=x"}, "authLogin type=2 token= scopes=7"},
        {{}, "authLogin type=2 token= scopes=7"},
    };
    for (const Case& test : cases) {
        Login login(test.arguments);
        login.start();
        EXPECT_EQ(login.player.sdk->getCalls("authLogin"), Lines{test.call});
        const bool exchange = test.call.find("type=1") != std::string::npos;
        EXPECT_EQ(login.lines(), Lines{exchange ? "[EOS] Logging in with exchange code ..."
                                                : "[EOS] Logging in with device token ..."});
    }
}

TEST(EOSUser, ExchangeCodeLogsInWithoutTheCodeInTheLog)
{
    Login login({"-EpicPortal", "-AUTH_PASSWORD=9f8e7d6c5b4a39281706"});
    login.player.sdk->addExchangeCode("9f8e7d6c5b4a39281706", "ana");
    login.service->addProductUser("ana");
    login.start();
    login.player.tick(2);
    EXPECT_TRUE(login.player.user().isLoggedIn());
    EXPECT_EQ(login.recorder.take(), Lines{"LogInSucceeded"});
    login.player.user().logOut();
    login.player.tick(2);
    login.player.distribution->quit();
    EXPECT_FALSE(login.capture.contains("9f8e7d6c5b4a39281706"));
    EXPECT_FALSE(login.capture.contains(login.player.sdk->getLastAccessToken()));
    EXPECT_FALSE(login.capture.contains("Zr8Nq+Lb4Wv7Xe/Tk2Pm9Hc6Jd3Fy1Gs5Ua0Oi+Bw7Q"));
}

TEST(EOSUser, KeptLoginReachesTheGameUser)
{
    Login login({});
    login.player.sdk->setKeptLogin("ana");
    login.service->addProductUser("ana");
    login.start();
    login.player.tick();
    // The account is in, the game's user not yet.
    EXPECT_TRUE(login.player.user().getAccountID());
    EXPECT_FALSE(login.player.user().isLoggedIn());
    EXPECT_EQ(login.player.sdk->getCalls("connectLogin"), Lines{"connectLogin type=0"});
    login.player.tick();
    EXPECT_TRUE(login.player.user().isLoggedIn());
    EXPECT_EQ(login.player.user().getProductUserID(), login.service->getProductUser("ana"));
    EXPECT_EQ(login.recorder.take(), Lines{"LogInSucceeded"});
    EXPECT_EQ(login.lines(), (Lines{"[EOS] Logging in with device token ...", "[EOS] Logged in."}));
    EXPECT_TRUE(getWarnings(login.capture).empty());
}

TEST(EOSUser, GameUserIsCreatedWhenTheAccountHasNone)
{
    Login login({});
    login.player.sdk->setKeptLogin("ana");
    login.start();
    login.player.tick(3);
    EXPECT_TRUE(login.player.user().isLoggedIn());
    EXPECT_TRUE(login.service->getProductUser("ana"));
    EXPECT_EQ(login.recorder.take(), Lines{"LogInSucceeded"});
    // A failed user login is the ordinary road to a new user, not a warning.
    EXPECT_EQ(login.lines(), (Lines{"[EOS] Logging in with device token ...",
                                    "[EOS] Account has no associated Connect user: InvalidUser.",
                                    "[EOS] Creating Connect user ...", "[EOS] Logged in."}));
    EXPECT_TRUE(getWarnings(login.capture).empty());

    Login failing({});
    failing.player.sdk->setKeptLogin("bea");
    failing.player.sdk->failNext("createUser", ScriptedSDK::noConnection);
    failing.start();
    failing.player.tick(3);
    EXPECT_FALSE(failing.player.user().isLoggedIn());
    EXPECT_TRUE(failing.player.user().getAccountID());
    EXPECT_EQ(failing.recorder.take(), Lines{"LogInFailed"});
    EXPECT_EQ(getWarnings(failing.capture), Lines{"[EOS] Failed logging in: NoConnection."});
}

TEST(EOSUser, FailedLoginLeavesTheBrowserLogin)
{
    Login login({});
    login.start();
    login.player.tick();
    EXPECT_EQ(login.recorder.take(), Lines{"LogInFailed"});
    EXPECT_EQ(getWarnings(login.capture), Lines{"[EOS] Failed logging in: NotFound."});
    EXPECT_FALSE(login.player.user().getAccountID());

    // The player closes the browser, then logs in on a second try.
    login.player.user().logInWithWebBrowser();
    login.player.tick();
    EXPECT_EQ(login.recorder.take(), Lines{"LogInFailed"});
    login.player.sdk->setBrowserAccount("bob");
    login.service->addProductUser("bob");
    login.player.user().logInWithWebBrowser();
    login.player.tick(2);
    EXPECT_EQ(login.recorder.take(), Lines{"LogInSucceeded"});
    EXPECT_EQ(login.player.sdk->getCalls("authLogin"),
              (Lines{"authLogin type=2 token= scopes=7", "authLogin type=6 token= scopes=7",
                     "authLogin type=6 token= scopes=7"}));
    EXPECT_EQ(login.player.user().getProductUserID(), login.service->getProductUser("bob"));
}

TEST(EOSUser, AnOutdatedLoginIsDropped)
{
    Login login({});
    login.player.sdk->setKeptLogin("ana");
    login.player.sdk->setBrowserAccount("bob");
    login.service->addProductUser("ana");
    login.service->addProductUser("bob");
    login.start();
    // The browser login is asked for before the kept login answers.
    login.player.user().logInWithWebBrowser();
    login.player.tick(3);
    EXPECT_EQ(login.recorder.take(), Lines{"LogInSucceeded"});
    EXPECT_EQ(login.player.user().getProductUserID(), login.service->getProductUser("bob"));
    EXPECT_EQ(login.player.sdk->getCalls("connectLogin").size(), 1u);
}

TEST(EOSUser, TokenCopyFailureLogsOut)
{
    Login login({});
    login.player.sdk->setKeptLogin("ana");
    login.player.sdk->failNext("copyUserAuthToken", ScriptedSDK::noConnection);
    login.start();
    login.player.tick(2);
    EXPECT_EQ(getWarnings(login.capture), Lines{"[EOS] EOS_Auth_CopyUserAuthToken: NoConnection."});
    EXPECT_EQ(login.recorder.take(), Lines{"LogOutSucceeded"});
    EXPECT_FALSE(login.player.user().getAccountID());
    EXPECT_EQ(login.lines(), (Lines{"[EOS] Logging in with device token ...",
                                    "[EOS] EOS_Auth_CopyUserAuthToken: NoConnection.", "[EOS] Logging out ...",
                                    "[EOS] Logged out.", "[EOS] Deleting persistent auth ..."}));
}

TEST(EOSUser, ExpiredUserLoginIsRenewedQuietly)
{
    Login login({});
    login.startLoggedIn("ana");
    const ProductUserID user = login.player.user().getProductUserID();

    login.player.sdk->clearCalls();
    login.player.sdk->expireAuth(ProductUserID{user.value + 1000});
    login.player.tick(2);
    EXPECT_TRUE(login.player.sdk->getCalls().empty());

    login.player.sdk->expireAuth(user);
    login.player.tick(2);
    EXPECT_EQ(login.player.sdk->getCalls(),
              (Lines{"releaseAuthToken",
                     "copyUserAuthToken account=" + std::to_string(login.player.user().getAccountID().value),
                     "connectLogin type=0"}));
    EXPECT_TRUE(login.player.user().isLoggedIn());
    EXPECT_TRUE(login.recorder.take().empty());
    const Lines lines = login.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[EOS] Logged in."), 1);
    // One token is held at a time.
    EXPECT_EQ(login.player.sdk->getLiveHandles().size(), 2u);
}

TEST(EOSUser, LogOut)
{
    enum class Order { CompletionFirst, StatusFirst };
    for (const Order order : {Order::CompletionFirst, Order::StatusFirst}) {
        Login login({});
        login.startLoggedIn("ana");

        if (order == Order::StatusFirst) {
            login.player.sdk->changeAuthStatus(loginStatusNotLoggedIn);
            login.player.user().logOut();
        } else {
            login.player.user().logOut();
            login.player.sdk->changeAuthStatus(loginStatusNotLoggedIn);
        }
        login.player.tick(2);
        // Exactly one logout, whichever told it first.
        EXPECT_EQ(login.recorder.take(), Lines{"LogOutSucceeded"});
        EXPECT_FALSE(login.player.user().getAccountID());
        EXPECT_FALSE(login.player.user().isLoggedIn());
        const Lines lines = login.lines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "[EOS] Logged out."), 1);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "[EOS] Deleted persistent auth."), 1);
        EXPECT_GE(std::count(lines.begin(), lines.end(), "[EOS] Auth login status changed: EOS_LS_NotLoggedIn."), 1);
        // The next start would not log the account in again.
        EXPECT_EQ(login.player.sdk->getKeptLogin(), "");
        EXPECT_TRUE(getWarnings(login.capture).empty());
        EXPECT_EQ(login.player.sdk->getLiveHandles().size(), 1u);
    }
}

TEST(EOSUser, LogOutFailures)
{
    Login login({});
    login.startLoggedIn("ana");

    login.player.sdk->failNext("authLogout", ScriptedSDK::noConnection);
    login.player.user().logOut();
    login.player.tick();
    EXPECT_EQ(login.recorder.take(), Lines{"LogOutFailed"});
    EXPECT_TRUE(login.player.user().isLoggedIn());

    login.player.sdk->failNext("deletePersistentAuth", ScriptedSDK::noConnection);
    login.player.user().logOut();
    login.player.tick(2);
    EXPECT_EQ(login.recorder.take(), Lines{"LogOutSucceeded"});
    EXPECT_EQ(getWarnings(login.capture),
              (Lines{"[EOS] Failed logging out: NoConnection.", "[EOS] Failed deleting persistent auth: NoConnection."}));

    // Logged out already: a warning and nothing else.
    login.player.sdk->clearCalls();
    login.player.user().logOut();
    login.player.tick(2);
    EXPECT_TRUE(login.player.sdk->getCalls().empty());
    EXPECT_TRUE(login.recorder.take().empty());
    const Lines lines = login.lines();
    EXPECT_EQ(Lines(lines.end() - 2, lines.end()), (Lines{"[EOS] Logging out ...", "[EOS] Not logged in."}));
}

TEST(EOSUser, StatusNotifications)
{
    Login login({});
    login.startLoggedIn("ana");
    const auto before = static_cast<std::ptrdiff_t>(login.lines().size());

    for (const std::int32_t status : {1, 2, 7}) {
        login.player.sdk->changeAuthStatus(status);
        login.player.sdk->changeConnectStatus(status);
    }
    login.player.tick();
    EXPECT_TRUE(login.player.user().isLoggedIn());
    // The game's user falling out logs the account out.
    login.player.sdk->changeConnectStatus(loginStatusNotLoggedIn);
    login.player.tick(2);
    EXPECT_EQ(login.recorder.take(), Lines{"LogOutSucceeded"});
    const Lines lines = login.lines();
    ASSERT_GE(lines.size(), static_cast<std::size_t>(before + 7));
    EXPECT_EQ(Lines(lines.begin() + before, lines.begin() + before + 7),
              (Lines{"[EOS] Auth login status changed: EOS_LS_UsingLocalProfile.",
                     "[EOS] Connect login status changed: EOS_LS_UsingLocalProfile.",
                     "[EOS] Auth login status changed: EOS_LS_LoggedIn.",
                     "[EOS] Connect login status changed: EOS_LS_LoggedIn.",
                     "[EOS] Connect login status changed: EOS_LS_NotLoggedIn.", "[EOS] Logging out ...",
                     "[EOS] Logged out."}));
}

TEST(EOSUser, FriendsOverlay)
{
    Login login({});
    login.startLoggedIn("ana");
    login.player.user().showFriendsOverlay();
    login.player.sdk->failNext("showFriends", ScriptedSDK::canceled);
    login.player.user().showFriendsOverlay();
    login.player.tick();
    const std::string account = std::to_string(login.player.user().getAccountID().value);
    EXPECT_EQ(login.player.sdk->getCalls("showFriends"),
              (Lines{"showFriends ui=4 account=" + account, "showFriends ui=4 account=" + account}));
    EXPECT_EQ(getWarnings(login.capture), Lines{"[EOS] Failed showing friends overlay: Canceled."});
}
