#include "Ferun/Distribution/Steam/UserStats.h"

#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Distribution/Steam/Steam.h"

#include <cstdint>
#include <limits>

namespace ferun::distribution::steam {

using ferun::core::logger;

namespace {

std::string quotedName(const std::string& text) { return "\"" + text + "\""; }

} // namespace

UserStats::UserStats(Steam& steam)
    : steam(steam),
      statsReceived(steam.getSDK(), [this](const UserStatsReceived& record) { onUserStatsReceived(record); }),
      statsStored(steam.getSDK(), [this](const UserStatsStored& record) { onUserStatsStored(record); }),
      achievementStored(steam.getSDK(), [](const UserAchievementStored&) {})
{
    request();
}

void UserStats::request()
{
    SDK& sdk = steam.getSDK();
    if (!sdk.loggedOn()) {
        FERUN_LOG_WARNING("User not logged into Steam.");
        return;
    }
    if (!sdk.requestCurrentStats()) {
        FERUN_LOG_WARNING("Failed requesting current stats.");
    }
}

void UserStats::onUserStatsReceived(const UserStatsReceived& record)
{
    if (record.gameID != steam.getGameID()) {
        return;
    }
    if (record.result == resultOK) {
        logger.log("Received Steam user stats.");
    } else {
        FERUN_LOG_WARNING("Failed receiving Steam user stats.");
    }
}

void UserStats::onUserStatsStored(const UserStatsStored& record)
{
    if (record.gameID == steam.getGameID() && record.result != resultOK) {
        FERUN_LOG_WARNING("Failed storing Steam user stats.");
    }
}

int UserStats::getUserStat(const std::string& name) const
{
    std::int32_t value = -1;
    if (steam.getSDK().getStat(name, value)) {
        return value;
    }
    FERUN_LOG_WARNING("Failed getting user stat " + quotedName(name) + ".");
    return -1;
}

void UserStats::setUserStat(const std::string& name, int value)
{
    SDK& sdk = steam.getSDK();
    if (!sdk.setStat(name, value)) {
        FERUN_LOG_WARNING("Failed setting stat " + quotedName(name) + " to value " + quotedName(ferun::core::toString(value)) +
                          ".");
        return;
    }
    if (!sdk.storeStats()) {
        FERUN_LOG_WARNING("Failed storing stat " + quotedName(name) + ".");
    }
}

void UserStats::incrementUserStat(const std::string& name, int delta)
{
    // A counter at the top of its range stays there instead of wrapping to a negative count.
    const std::int64_t sum = static_cast<std::int64_t>(getUserStat(name)) + delta;
    const std::int64_t low = std::numeric_limits<int>::min();
    const std::int64_t high = std::numeric_limits<int>::max();
    setUserStat(name, static_cast<int>(sum < low ? low : sum > high ? high : sum));
}

bool UserStats::hasAchievement(const std::string& name) const
{
    bool achieved = false;
    if (steam.getSDK().getAchievement(name, achieved)) {
        return achieved;
    }
    FERUN_LOG_WARNING("Failed getting achievement " + quotedName(name) + ".");
    return false;
}

void UserStats::unlockAchievement(const std::string& name)
{
    SDK& sdk = steam.getSDK();
    if (!sdk.setAchievement(name)) {
        FERUN_LOG_WARNING("Failed setting achievement " + quotedName(name) + ".");
        return;
    }
    if (!sdk.storeStats()) {
        FERUN_LOG_WARNING("Failed storing achievement " + quotedName(name) + ".");
    }
}

void UserStats::unlockAchievementIfAllUnlocked(const std::string& name, const std::vector<std::string>& required)
{
    for (const std::string& requirement : required) {
        if (!hasAchievement(requirement)) {
            return;
        }
    }
    unlockAchievement(name);
}

} // namespace ferun::distribution::steam
