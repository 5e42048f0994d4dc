#include "Players.h"
#include "Support/LogCapture.h"
#include "Support/LogWarnings.h"

#include <gtest/gtest.h>

#include <climits>

using namespace ferun::test::steam;
using ferun::test::getWarnings;
using ferun::test::LogCapture;

namespace {

// A started player with two statistics and three achievements, the first unlocked.
class SteamUserStats : public testing::Test {
protected:
    SteamUserStats()
    {
        player.sdk->addStat("Wins", 3);
        player.sdk->addStat("Turns", INT_MAX - 1);
        player.sdk->addAchievement("First", true);
        player.sdk->addAchievement("Second", false);
        player.sdk->addAchievement("Third", false);
        player.start();
        player.sdk->clearCalls();
    }

    UserStats& stats() { return player.userStats(); }
    Lines warnings() const { return getWarnings(capture); }

    LogCapture capture;
    Player player;
};

} // namespace

TEST(SteamUser, RichPresenceGoesToThePlatform)
{
    Player player;
    player.start();
    ferun::distribution::Distribution& distribution = *player.distribution;
    player.sdk->clearCalls();
    distribution.setRichPresence("status", std::string("In the lobby"));
    distribution.setRichPresence("steam_display", std::string());
    distribution.setRichPresence("score", std::nullopt);
    EXPECT_EQ(player.sdk->getCalls(), (Lines{"setRichPresence status=In the lobby", "setRichPresence steam_display=",
                                             "setRichPresence score (none)"}));
    EXPECT_EQ(player.sdk->getRichPresence(), (std::map<std::string, std::string>{{"status", "In the lobby"}}));
    distribution.clearRichPresence();
    EXPECT_TRUE(player.sdk->getRichPresence().empty());

    LogCapture capture;
    player.sdk->failNext("setRichPresence");
    distribution.setRichPresence("status", std::string("x"));
    EXPECT_EQ(getWarnings(capture), Lines{"Failed setting rich presence."});
}

TEST(SteamUserStatsStart, StatisticsAreRequestedOnceAtStartUp)
{
    struct Case {
        bool loggedOn;
        const char* failure;
        bool requested;
        Lines warnings;
    };
    for (const Case& test : std::vector<Case>{
             {false, nullptr, false, {"User not logged into Steam."}},
             {true, "requestCurrentStats", true, {"Failed requesting current stats."}},
             {true, "userStatsReceived", true, {"Failed receiving Steam user stats."}},
         }) {
        LogCapture lines;
        Player other;
        other.sdk->addStat("Wins", 1);
        other.sdk->setLoggedOn(test.loggedOn);
        if (test.failure != nullptr) {
            other.sdk->failNext(test.failure);
        }
        other.start();
        other.tick(3);
        EXPECT_EQ(other.sdk->getCalls("requestCurrentStats").size(), test.requested ? 1u : 0u);
        EXPECT_EQ(getWarnings(lines), test.warnings);
        // Without statistics, reads fail with their warnings; nothing asks again.
        EXPECT_EQ(other.userStats().getUserStat("Wins"), -1);
        EXPECT_EQ(getWarnings(lines).back(), "Failed getting user stat \"Wins\".");
        EXPECT_EQ(other.sdk->getCalls("requestCurrentStats").size(), test.requested ? 1u : 0u);
    }
}

TEST_F(SteamUserStats, NotificationsOfThisGameOnly)
{
    EXPECT_EQ(capture.getLines().back(), "Received Steam user stats.");
    // Notifications of another game neither log nor warn; this game's failed store warns.
    const std::size_t count = capture.getLines().size();
    player.sdk->queueNotification(UserStatsReceived{2411, resultFail});
    player.sdk->queueNotification(UserStatsReceived{(GameID(1) << 24) | 2410, resultOK});
    player.sdk->queueNotification(UserStatsStored{2411, resultFail});
    player.sdk->queueNotification(UserStatsStored{2410, resultOK});
    player.sdk->queueNotification(UserAchievementStored{2410});
    player.tick();
    EXPECT_EQ(capture.getLines().size(), count);
    player.sdk->queueNotification(UserStatsStored{2410, resultAccessDenied});
    player.tick();
    EXPECT_EQ(warnings(), Lines{"Failed storing Steam user stats."});
}

TEST_F(SteamUserStats, ReadingAndWritingStatistics)
{
    EXPECT_EQ(stats().getUserStat("Wins"), 3);
    stats().setUserStat("Wins", 5);
    EXPECT_EQ(player.sdk->getCalls(), (Lines{"getStat Wins", "setStat Wins 5", "storeStats"}));
    EXPECT_EQ(player.sdk->getStoredStats().at("Wins"), 5);

    player.distribution->incrementUserStat("Wins", 2);
    EXPECT_EQ(player.sdk->getStatValue("Wins"), 7);
    // A counter at the top of its range stays there.
    player.distribution->incrementUserStat("Turns", 5);
    EXPECT_EQ(player.sdk->getStatValue("Turns"), INT_MAX);
    EXPECT_TRUE(warnings().empty());

    // A statistic that cannot be read counts as -1: incremented by 1 it is written as 0.
    stats().incrementUserStat("Unknown", 1);
    EXPECT_EQ(player.sdk->getCalls("setStat").back(), "setStat Unknown 0");
    EXPECT_EQ(warnings(), (Lines{"Failed getting user stat \"Unknown\".",
                                 "Failed setting stat \"Unknown\" to value \"0\"."}));

    // A failed set skips the store; a failed store leaves the value set but not stored.
    player.sdk->clearCalls();
    player.sdk->failNext("setStat");
    stats().setUserStat("Wins", 9);
    player.sdk->failNext("storeStats");
    stats().setUserStat("Wins", 10);
    EXPECT_EQ(player.sdk->getCalls(), (Lines{"setStat Wins 9", "setStat Wins 10", "storeStats"}));
    EXPECT_EQ(player.sdk->getStatValue("Wins"), 10);
    EXPECT_EQ(player.sdk->getStoredStats().at("Wins"), 7);
    const Lines all = warnings();
    EXPECT_EQ(Lines(all.end() - 2, all.end()),
              (Lines{"Failed setting stat \"Wins\" to value \"9\".", "Failed storing stat \"Wins\"."}));
}

TEST_F(SteamUserStats, Achievements)
{
    EXPECT_TRUE(stats().hasAchievement("First"));
    EXPECT_FALSE(stats().hasAchievement("Second"));
    EXPECT_FALSE(stats().hasAchievement("Missing"));
    EXPECT_EQ(warnings(), Lines{"Failed getting achievement \"Missing\"."});

    // The walk stops at the first achievement that is not unlocked.
    player.sdk->clearCalls();
    player.distribution->unlockAchievementIfAllUnlocked("Third", {"First", "Second", "Missing"});
    EXPECT_EQ(player.sdk->getCalls(), (Lines{"getAchievement First", "getAchievement Second"}));
    EXPECT_FALSE(player.sdk->isAchieved("Third"));

    player.distribution->unlockAchievement("Second");
    EXPECT_TRUE(player.sdk->getStoredAchievements().at("Second"));
    player.sdk->clearCalls();
    stats().unlockAchievementIfAllUnlocked("Third", {"First", "Second"});
    EXPECT_EQ(player.sdk->getCalls(),
              (Lines{"getAchievement First", "getAchievement Second", "setAchievement Third", "storeStats"}));
    EXPECT_TRUE(player.sdk->getStoredAchievements().at("Third"));
    // An empty list unlocks at once.
    player.sdk->clearCalls();
    stats().unlockAchievementIfAllUnlocked("First", {});
    EXPECT_EQ(player.sdk->getCalls(), (Lines{"setAchievement First", "storeStats"}));

    player.sdk->failNext("setAchievement");
    stats().unlockAchievement("First");
    player.sdk->failNext("storeStats");
    stats().unlockAchievement("First");
    const Lines all = warnings();
    EXPECT_EQ(Lines(all.end() - 2, all.end()),
              (Lines{"Failed setting achievement \"First\".", "Failed storing achievement \"First\"."}));
}
