#include "FaultCourier/Redactor.h"

#include "Players.h"
#include "Support/LogCapture.h"
#include "Support/LogWarnings.h"

#include <gtest/gtest.h>

using namespace ferun::test::steam;
using ferun::test::getWarnings;
using ferun::test::LogCapture;

TEST(Steam, ThisBuildStartsWithoutThePlatform)
{
    // The library this build links: the start-up fails as without a running client.
    LogCapture capture;
    ferun::distribution::Distribution distribution(nullptr);
    distribution.initializeSteam();
    distribution.update();
    EXPECT_FALSE(distribution.getSteam().isInitialized());
    EXPECT_EQ(distribution.getSteam().getMatchmaking(), nullptr);
    EXPECT_EQ(distribution.getUserName(), "");
    distribution.quit();
    EXPECT_EQ(capture.getLines(), Lines{"[Steam] Could not initialize Steamworks SDK."});
}

TEST(Steam, WithoutAClientNothingMoreIsAskedOfTheLibrary)
{
    LogCapture capture;
    Player player;
    player.sdk->setClientRunning(false);
    player.start();
    ferun::distribution::Distribution& distribution = *player.distribution;
    distribution.setRichPresence("status", std::string("menu"));
    distribution.clearRichPresence();
    distribution.incrementUserStat("Wins", 1);
    distribution.unlockAchievement("First");
    distribution.unlockAchievementIfAllUnlocked("All", {});
    EXPECT_EQ(distribution.getUserName(), "");
    player.tick(3);
    distribution.quit();
    EXPECT_EQ(player.sdk->getCalls(), Lines{"init"});
    EXPECT_FALSE(player.steam().isInitialized());
    EXPECT_EQ(player.steam().getMatchmaking(), nullptr);
    EXPECT_EQ(player.steam().getUser(), nullptr);
    EXPECT_EQ(player.steam().getUserStats(), nullptr);
    EXPECT_EQ(capture.getLines(), Lines{"[Steam] Could not initialize Steamworks SDK."});
}

TEST(Steam, StartUpRunAndQuit)
{
    LogCapture capture;
    Player player;
    player.sdk->setAppID(2410);
    player.sdk->setPersonaName("Ana");
    player.distribution->initializeSteam();
    Steam& steam = player.steam();
    ASSERT_TRUE(steam.isInitialized());
    EXPECT_EQ(steam.getAppID(), 2410u);
    EXPECT_EQ(player.sdk->getCalls(), (Lines{"init", "setWarningMessageHook", "getAppID", "getPersonaName",
                                             "loggedOn", "requestCurrentStats"}));
    EXPECT_EQ(player.sdk->getWarningMessageHook(), &Steam::onWarningMessage);
    // Every feature object listens from its start: four lobby and three statistics notifications.
    for (const RecordKind kind : {RecordKind::LobbyCreated, RecordKind::LobbyDataUpdate, RecordKind::LobbyEnter,
                                  RecordKind::GameLobbyJoinRequested, RecordKind::UserStatsReceived,
                                  RecordKind::UserStatsStored, RecordKind::UserAchievementStored}) {
        EXPECT_EQ(player.sdk->getCallbackCount(kind), 1u) << static_cast<int>(kind);
    }
    EXPECT_EQ(player.sdk->getPendingCount(), 1u);
    // The statistics arrive in the frame step, not before.
    EXPECT_EQ(capture.getLines(), (Lines{"Steam profile name is \"Ana\".", "[Steam] Initialized Steamworks."}));
    player.tick();
    EXPECT_EQ(capture.getLines().back(), "Received Steam user stats.");
    EXPECT_EQ(player.distribution->getUserName(), "Ana");
    EXPECT_EQ(player.distribution->getLanguage(), "English");

    player.sdk->clearCalls();
    player.distribution->quit();
    EXPECT_EQ(player.sdk->getCalls(), Lines{"shutdown"});
    // Still initialised after quit; the objects live until the distribution object goes.
    EXPECT_TRUE(steam.isInitialized());
    player.distribution.reset();
    EXPECT_EQ(player.sdk->getCallbackCount(RecordKind::LobbyEnter), 0u);
    EXPECT_EQ(player.sdk->getCallbackCount(RecordKind::UserStatsReceived), 0u);
}

TEST(Steam, LibraryWarningsReachTheLog)
{
    LogCapture capture;
    Player player;
    player.start();
    player.sdk->sendWarning(0, "Connected to the client.");
    player.sdk->sendWarning(1, "Rate limit reached.");
    EXPECT_TRUE(platformLines(capture.getLines()).back() == "[Steam] Initialized Steamworks.");
    player.tick();
    const Lines lines = capture.getLines();
    EXPECT_EQ(lines[lines.size() - 2], "[Steam] Connected to the client.");
    EXPECT_EQ(getWarnings(capture), Lines{"[Steam] Rate limit reached."});
    EXPECT_NE(lines.back().find("onWarningMessage"), std::string::npos) << lines.back();
    // A hook call without a text is an empty line, not a crash.
    Steam::onWarningMessage(0, nullptr);
    EXPECT_EQ(capture.getLines().back(), "[Steam] ");
}

TEST(Steam, MarkingContentCorruptIsLoggedAfterTheCall)
{
    LogCapture capture;
    Player player;
    player.start();
    player.sdk->clearCalls();
    player.sdk->failNext("markContentCorrupt");
    player.steam().markContentCorrupt(false);
    player.steam().markContentCorrupt(true);
    EXPECT_EQ(player.sdk->getCalls(), (Lines{"markContentCorrupt 0", "markContentCorrupt 1"}));
    const Lines lines = capture.getLines();
    EXPECT_EQ(Lines(lines.end() - 2, lines.end()),
              (Lines{"[Steam] Marked content corrupt.", "[Steam] Marked content corrupt."}));
}

TEST(Steam, LanguageComesFromThePlatformWhileItRuns)
{
    struct Case {
        std::string platform;
        std::string language;
    };
    for (const Case& test : std::vector<Case>{{"english", "English"},
                                              {"koreana", "Korean"},
                                              {"brazilian", "Portuguese"},
                                              {"latam", "Spanish"},
                                              {"schinese", "SimplifiedChinese"},
                                              {"tchinese", "SimplifiedChinese"},
                                              {"polish", "Polish"},
                                              {"", "English"}}) {
        Player player;
        player.sdk->setLanguage(test.platform);
        player.start();
        EXPECT_EQ(player.distribution->getLanguage(), test.language) << test.platform;
    }
}

// The profile name goes into the log only in the line the crash reporter redacts, and a name
// with a line break cannot carry part of itself past the redaction.
TEST(Steam, TheProfileNameStaysInsideItsRedactedLine)
{
    for (const std::string& name : {std::string("Ana"), std::string("Ana\nBea Cruz"), std::string("A \"B\"\r\nC")}) {
        LogCapture capture;
        Player player;
        player.sdk->setPersonaName(name);
        player.start();
        EXPECT_EQ(player.distribution->getUserName(), name);
        std::string text = capture.getText();
        faultcourier::Redactor::replaceQuotedNames(text);
        EXPECT_NE(text.find("Steam profile name is <redacted>"), std::string::npos) << text;
        for (const std::string& piece : {std::string("Ana"), std::string("Bea"), std::string("Cruz")}) {
            EXPECT_EQ(text.find(piece), std::string::npos) << text;
        }
    }
    EXPECT_EQ(User::getLoggableName("x\ty\x7fz"), "x y z");
}
