#include "Ferun/Core/EnvironmentManager.h"
#include "Ferun/Core/Version.h"

#include "Players.h"
#include "Support/ExceptionChain.h"
#include "Support/LogCapture.h"
#include "Support/LogWarnings.h"

#include <gtest/gtest.h>

using namespace ferun::test::eos;
using ferun::test::endsWith;
using ferun::test::LogCapture;
using ferun::test::messageOf;

namespace {

const std::vector<std::string> portal{"-EpicPortal"};

bool hasVariable(TestCore& core, const std::string& name)
{
    return core.get().getEnvironmentManager().getVariables().count(name) != 0;
}

} // namespace

TEST(EOS, StartConditions)
{
    using Environment = std::map<std::string, std::string>;
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> layers;
        Environment environment;
        bool started;
    };
    const std::vector<std::string> noLayer{"VK_LAYER_KHRONOS_validation", "VK_LAYER_EOS_Overlay_2"};
    const std::vector<Case> cases = {
        {portal, overlayLayers, {}, true},
        {{"x", "-AUTH_TYPE=exchangecode-EpicPortal-more"}, overlayLayers, {}, true},
        {{"-epicportal"}, overlayLayers, {}, false},
        {{}, overlayLayers, {}, false},
        {portal, noLayer, {}, false},
        {portal, overlayLayers, Environment{{"ENABLE_GALAXY_OVERLAY", "0"}}, true},
        {portal, overlayLayers, Environment{{"ENABLE_GALAXY_OVERLAY", "1"}}, false},
        {portal, overlayLayers, Environment{{"ENABLE_GALAXY_OVERLAY", ""}}, false},
        {portal, overlayLayers, Environment{{"ENABLE_GALAXY_OVERLAY", "1"}, {"DISABLE_GALAXY_OVERLAY", "1"}}, true},
        {portal, overlayLayers, Environment{{"ENABLE_GALAXY_OVERLAY", "1"}, {"DISABLE_GALAXY_OVERLAY", "0"}}, false},
    };
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const Case& test = cases[index];
        EXPECT_EQ(EOS::isRequested(test.arguments, test.layers, test.environment), test.started) << "case " << index;
    }
}

TEST(EOS, NothingOfTheLibraryIsCalledWithoutThePortalArgument)
{
    LogCapture capture;
    TestCore core({"--version", "-epiclocale=de"}, {"ENABLE_GALAXY_OVERLAY=0"});
    Player player(core, std::make_shared<ScriptedService>());
    EXPECT_FALSE(player.eos().initializeIfRequested(overlayLayers, testRegistration()));
    player.tick(3);
    player.distribution->quit();
    EXPECT_TRUE(player.sdk->getCalls().empty());
    EXPECT_FALSE(player.eos().isInitialized());
    EXPECT_EQ(player.eos().getMatchmaking(), nullptr);
    EXPECT_FALSE(hasVariable(core, "EOS_OVERLAY_ENABLE_VULKAN_WIN64"));
    EXPECT_TRUE(platformLines(capture.getLines()).empty());
}

TEST(EOS, AskedForWithoutAUsableRegistrationItStaysOffAndSaysSo)
{
    TestCore core({"-EpicPortal"});
    Player player(core, std::make_shared<ScriptedService>());
    {
        LogCapture capture;
        EXPECT_FALSE(player.eos().initializeIfRequested(overlayLayers, Registration{}));
        EXPECT_EQ(platformLines(capture.getLines()),
                  std::vector<std::string>{
                      "[EOS] This build has no registration with Epic Online Services; the platform stays off."});
    }
    {
        LogCapture capture;
        Registration registration = testRegistration();
        registration.clientSecret.pop_back();
        EXPECT_FALSE(player.eos().initializeIfRequested(overlayLayers, registration));
        EXPECT_EQ(ferun::test::getWarnings(capture),
                  std::vector<std::string>{"[EOS] The registration with Epic Online Services is unusable: the client "
                                           "secret is not 43 characters of the base64 alphabet; the platform stays off."});
        EXPECT_EQ(capture.getText().find(registration.clientSecret), std::string::npos);
    }
    EXPECT_TRUE(player.sdk->getCalls().empty());
    EXPECT_FALSE(player.eos().isInitialized());
}

TEST(EOS, RegistrationForms)
{
    EXPECT_EQ(testRegistration().checkForm(), "");
    EXPECT_FALSE(testRegistration().isEmpty());
    EXPECT_TRUE(Registration{}.isEmpty());
    // The repository's build carries none; a build that carries one had its forms checked.
    const Registration& built = Registration::getBuilt();
    EXPECT_TRUE(built.isEmpty() || built.checkForm().empty());

    struct Case {
        std::string Registration::*field;
        std::string value;
        std::string error;
    };
    const std::string hexError = " is not 32 lower-case hexadecimal digits";
    const std::vector<Case> cases = {
        {&Registration::productID, "5C1E8B3A9D6F04E27B8A1C5D3E9F6A21", "the product id" + hexError},
        {&Registration::productID, "5c1e8b3a9d6f04e27b8a1c5d3e9f6a2", "the product id" + hexError},
        {&Registration::sandboxID, "g27a1c94b6d03f5a8e1d7c29b4a60f13", "the sandbox id" + hexError},
        {&Registration::deploymentID, "", "the deployment id" + hexError},
        {&Registration::deploymentID, "b3c95a1e07d24f8e9a6c1d5b2e8f70345", "the deployment id" + hexError},
        {&Registration::clientID, "Qm7Rt2Wx9Kb4Np6Lz3Hv8Jc5Fd1Gs0T-", "the client id is not 32 letters and digits"},
        {&Registration::clientID, "Qm7Rt2Wx9Kb4Np6Lz3Hv8Jc5Fd1Gs0Ty1", "the client id is not 32 letters and digits"},
        {&Registration::clientSecret, "Zr8Nq+Lb4Wv7Xe/Tk2Pm9Hc6Jd3Fy1Gs5Ua0Oi+Bw7=",
         "the client secret is not 43 characters of the base64 alphabet"},
        {&Registration::clientSecret, "Zr8Nq+Lb4Wv7Xe/Tk2Pm9Hc6Jd3Fy1Gs5Ua0Oi+Bw7QQ",
         "the client secret is not 43 characters of the base64 alphabet"},
    };
    for (const Case& test : cases) {
        Registration registration = testRegistration();
        registration.*test.field = test.value;
        EXPECT_EQ(registration.checkForm(), test.error) << test.value;
    }
}

TEST(EOS, StartsTicksAndStops)
{
    LogCapture capture;
    TestCore core({"-EpicPortal", "-epiclocale=fr"});
    Player player(core, std::make_shared<ScriptedService>());
    ASSERT_TRUE(player.eos().initializeIfRequested(overlayLayers, testRegistration()));
    ASSERT_TRUE(player.eos().isInitialized());
    ASSERT_NE(player.eos().getMatchmaking(), nullptr);
    ASSERT_NE(player.eos().getUser(), nullptr);

    const std::vector<std::string> expected = {
        "initialize product=Brennix version=" + ferun::core::Version::getRunning().getString(),
        "setLogLevel level=300",
        "setLogCallback",
        "createPlatform product=5c1e8b3a9d6f04e27b8a1c5d3e9f6a21 sandbox=e27a1c94b6d03f5a8e1d7c29b4a60f13 "
        "client=Qm7Rt2Wx9Kb4Np6Lz3Hv8Jc5Fd1Gs0Ty secret=given deployment=b3c95a1e07d24f8e9a6c1d5b2e8f7034 server=0 "
        "flags=0 tickBudget=16",
        // The lobbies before the login, which starts at once.
        "addNotifyJoinLobbyAccepted",
        "addNotifyLobbyInviteAccepted",
        "addNotifyLobbyUpdateReceived",
        "addNotifyAuthLoginStatusChanged",
        "addNotifyConnectLoginStatusChanged",
        "addNotifyAuthExpiration",
        "authLogin type=2 token= scopes=7",
    };
    EXPECT_EQ(player.sdk->getCalls(), expected);
    EXPECT_TRUE(hasVariable(core, "DISABLE_VK_LAYER_VALVE_steam_fossilize_1"));
    EXPECT_TRUE(hasVariable(core, "EOS_OVERLAY_ENABLE_VULKAN_WIN64"));
    const std::vector<std::string> lines = capture.getLines();
    const auto first = std::find(lines.begin(), lines.end(),
                                 "Set environment variable: DISABLE_VK_LAYER_VALVE_steam_fossilize_1=1");
    const auto second = std::find(lines.begin(), lines.end(), "Set environment variable: EOS_OVERLAY_ENABLE_VULKAN_WIN64=1");
    EXPECT_TRUE(first < second && second != lines.end());
    EXPECT_EQ(platformLines(lines), (std::vector<std::string>{"[EOS] Initialized Epic Games Services SDK: 1.0.0-scripted",
                                                              "[EOS] Logging in with device token ..."}));
    // The language is read whether or not the platform runs.
    EXPECT_EQ(player.eos().getLanguage(), "fr");
    EXPECT_EQ(player.distribution->getLanguage(), "French");

    // Completions wait for the frame's tick.
    EXPECT_EQ(player.sdk->getPendingCount(), 1u);
    player.tick();
    EXPECT_EQ(player.sdk->getPendingCount(), 0u);

    player.sdk->clearCalls();
    player.distribution->quit();
    EXPECT_EQ(player.sdk->getCalls(), (std::vector<std::string>{"releasePlatform", "shutdown"}));
    EXPECT_FALSE(player.eos().isInitialized());
    // The feature objects outlive the library until the distribution object goes.
    EXPECT_NE(player.eos().getUser(), nullptr);
    EXPECT_NE(player.eos().getMatchmaking(), nullptr);
    EXPECT_TRUE(player.sdk->getLiveHandles().empty());
    // Nothing more is called once it stopped.
    player.sdk->clearCalls();
    player.tick(2);
    player.distribution->quit();
    player.distribution.reset();
    EXPECT_TRUE(player.sdk->getCalls().empty());
}

TEST(EOS, StartFailuresThrowAndLeaveItOff)
{
    struct Case {
        std::string call;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"initialize", "[EOS] Could not initialize Epic Games Services SDK. NoConnection."},
        {"setLogLevel", "[EOS] EOS_Logging_SetLogLevel NoConnection."},
        {"setLogCallback", "[EOS] EOS_Logging_SetCallback NoConnection."},
        {"createPlatform", "[EOS] Could not initialize Epic Games Services SDK."},
    };
    for (const Case& test : cases) {
        TestCore core(portal);
        Player player(core, std::make_shared<ScriptedService>());
        player.sdk->failNext(test.call, ScriptedSDK::noConnection);
        EXPECT_TRUE(endsWith(messageOf([&] { player.start(); }), test.text)) << test.call;
        EXPECT_FALSE(player.eos().isInitialized());
        EXPECT_EQ(player.eos().getUser(), nullptr);
        EXPECT_TRUE(player.sdk->getCalls("authLogin").empty());
        // The environment was prepared before the library was asked.
        EXPECT_TRUE(hasVariable(core, "EOS_OVERLAY_ENABLE_VULKAN_WIN64"));
    }

    // The build's own library cannot create a platform.
    TestCore core(portal);
    ferun::distribution::Distribution distribution(&core.get());
    const Registration registration = testRegistration();
    EXPECT_TRUE(endsWith(messageOf([&] {
                             distribution.getEOS().initializeIfRequested(overlayLayers, registration);
                         }),
                         "[EOS] Could not initialize Epic Games Services SDK."));
    EXPECT_FALSE(distribution.getEOS().isInitialized());
}

TEST(EOS, AssertionsAndAFailedShutDown)
{
    TestCore core(portal);
    Player player(core, std::make_shared<ScriptedService>());
    EXPECT_TRUE(endsWith(messageOf([&] { player.eos().quit(); }), "Assertion \"initialized\" failed."));
    player.start();
    EXPECT_TRUE(endsWith(messageOf([&] { player.start(); }), "Assertion \"!initialized\" failed."));

    player.sdk->failNext("shutdown", ScriptedSDK::invalidParameters);
    EXPECT_TRUE(endsWith(messageOf([&] { player.distribution->quit(); }),
                         "[EOS] Could not shut down Epic Games Services SDK. InvalidParameters."));
    EXPECT_TRUE(player.eos().isInitialized());
    player.distribution->quit();
    EXPECT_FALSE(player.eos().isInitialized());
}

TEST(EOS, LibraryLogRecordsReachTheGameLog)
{
    LogCapture capture;
    TestCore core({"-EpicPortal", "-AUTH_PASSWORD=code-7f3a9c2e"});
    Player player(core, std::make_shared<ScriptedService>());
    player.sdk->addExchangeCode("code-7f3a9c2e", "ana");
    player.start();
    player.sdk->sendLog("LogEOS", "fatal thing", 100);
    player.sdk->sendLog("LogEOSAuth", "bad thing", 200);
    player.sdk->sendLog("LogEOS", "odd thing", 300);
    player.sdk->sendLog("LogEOS", "fine thing", 400);
    player.sdk->sendLog("LogEOS", "chatty thing", 600);
    // A library that repeats what it was given never puts a secret into the log.
    player.sdk->sendLog("LogEOS", "options: Zr8Nq+Lb4Wv7Xe/Tk2Pm9Hc6Jd3Fy1Gs5Ua0Oi+Bw7Q code-7f3a9c2e", 200);
    player.sdk->sendLog("LogEOS", "args -AUTH_PASSWORD=other -x", 200);
    EXPECT_FALSE(capture.contains("fatal thing"));
    player.tick();

    EXPECT_EQ(ferun::test::getWarnings(capture),
              (std::vector<std::string>{"[EOS] LogEOS 100: fatal thing", "[EOS] LogEOSAuth 200: bad thing",
                                        "[EOS] LogEOS 300: odd thing", "[EOS] LogEOS 200: options: ******** ********",
                                        "[EOS] LogEOS 200: args -AUTH_PASSWORD=******** -x"}));
    const std::vector<std::string> lines = capture.getLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[EOS] LogEOS 400: fine thing"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[EOS] LogEOS 600: chatty thing"), lines.end());
    EXPECT_TRUE(capture.contains("EOS.cpp"));
    EXPECT_FALSE(capture.contains("7f3a9c2e"));
}

TEST(EOS, TheFacadeTicksOnlyARunningPlatform)
{
    LogCapture capture;
    TestCore core(portal);
    Player player(core, std::make_shared<ScriptedService>());
    player.sdk->sendLog("LogEOS", "before start", 400);
    player.tick(2);
    EXPECT_FALSE(capture.contains("before start"));
    player.start();
    player.tick();
    EXPECT_TRUE(capture.contains("before start"));

    player.distribution->quit();
    player.sdk->sendLog("LogEOS", "after quit", 400);
    player.tick(2);
    EXPECT_FALSE(capture.contains("after quit"));
}

TEST(EOS, LanguageOfTheLauncher)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string code;
        std::string language;
    };
    const std::vector<Case> cases = {
        {{}, "", "English"},
        {{"-epiclocale=de"}, "de", "German"},
        {{"-epiclocale="}, "", "English"},
        {{"-epiclocale=fr", "-epiclocale=de"}, "fr", "French"},
        // Only an argument that begins with the marker carries the language.
        {{"x-epiclocale=de"}, "", "English"},
    };
    for (const Case& test : cases) {
        TestCore core(test.arguments);
        ferun::distribution::Distribution distribution(&core.get());
        EXPECT_EQ(distribution.getEOS().getLanguage(), test.code);
        EXPECT_EQ(distribution.getLanguage(), test.language);
    }
    ferun::distribution::Distribution withoutCore(nullptr);
    EXPECT_EQ(withoutCore.getEOS().getLanguage(), "");
}

TEST(EOS, CompletionsForObjectsThatAreGoneAreDropped)
{
    LogCapture capture;
    TestCore core(portal);
    Player player(core, std::make_shared<ScriptedService>());
    player.logIn("ana");
    player.matchmaking().createLobby(ferun::distribution::LobbyVisibility::Public, 4);
    player.user().showFriendsOverlay();
    player.sdk->changeAuthStatus(0);
    // Destroyed without a quit: the library still holds the completions and notifications.
    player.distribution.reset();
    player.sdk->deliver();
    EXPECT_FALSE(capture.contains("Created lobby"));
    EXPECT_FALSE(capture.contains("Auth login status changed"));
}
