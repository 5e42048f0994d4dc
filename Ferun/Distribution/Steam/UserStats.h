#pragma once

#include "Ferun/Distribution/Steam/SDK.h"

#include <string>
#include <vector>

namespace ferun::distribution::steam {

class Steam;

// The user's statistics and achievements on the platform. Nothing is kept here: every read
// asks the platform, every successful write is stored at once, and every failure is a warning
// in the log and nothing more.
class UserStats {
public:
    // Registers the three notifications and asks for the current statistics.
    explicit UserStats(Steam& steam);
    UserStats(const UserStats&) = delete;
    UserStats& operator=(const UserStats&) = delete;

    void request();
    // -1 when the statistic cannot be read.
    int getUserStat(const std::string& name) const;
    void setUserStat(const std::string& name, int value);
    // A failed read counts as -1; the sum stops at the ends of the statistic's range.
    void incrementUserStat(const std::string& name, int delta);
    // False when the achievement cannot be read.
    bool hasAchievement(const std::string& name) const;
    void unlockAchievement(const std::string& name);
    // Unlocks it when every one of the required achievements is unlocked, asking in order and
    // stopping at the first that is not.
    void unlockAchievementIfAllUnlocked(const std::string& name, const std::vector<std::string>& required);

private:
    void onUserStatsReceived(const UserStatsReceived& record);
    void onUserStatsStored(const UserStatsStored& record);

    Steam& steam;
    Callback<UserStatsReceived> statsReceived;
    Callback<UserStatsStored> statsStored;
    Callback<UserAchievementStored> achievementStored;
};

} // namespace ferun::distribution::steam
