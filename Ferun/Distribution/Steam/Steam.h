#pragma once

#include "Ferun/Distribution/Steam/SDK.h"

#include <memory>
#include <string>

namespace ferun::distribution {
class Distribution;
}

namespace ferun::distribution::steam {

class Matchmaking;
class Mods;
class User;
class UserStats;

// The store platform: starts its library, routes the library's warnings into the game's log,
// runs its notifications once per frame and owns the lobby, workshop, user and statistics
// objects. When
// the platform's client is not there the start-up says so in one line and the game goes on
// without any of it; there is no second try.
class Steam {
public:
    explicit Steam(Distribution& distribution);
    Steam(const Steam&) = delete;
    Steam& operator=(const Steam&) = delete;
    // Destroys the statistics, the user, the workshop, then the lobbies. Does not stop the library: that is
    // quit().
    ~Steam();

    // The library behind the boundary; AbsentSDK until another is set, before initialize.
    void setSDK(std::shared_ptr<SDK> newSDK);
    SDK& getSDK() const { return *sdk; }

    void initialize();
    // Once per frame while initialised: every notification and call result runs in here.
    void update() { sdk->runCallbacks(); }
    // Stops the library. The object stays initialised, as the facade's later calls expect.
    void quit();

    // Asks the platform to check the game's files at its next start; the terminate function's
    // step when the game ends in a crash.
    void markContentCorrupt(bool missingFilesOnly);
    // The platform's name for the game's language ("english", "koreana", ...).
    std::string getLanguage() const;

    // The library's warnings: severity 0 as a plain line, others as warnings.
    static void onWarningMessage(int severity, const char* text);

    bool isInitialized() const { return initialized; }
    AppID getAppID() const { return appID; }
    // The application id as the platform's game ids carry it.
    GameID getGameID() const { return appID; }
    Distribution& getDistribution() const { return distribution; }
    Matchmaking* getMatchmaking() const { return matchmaking.get(); }
    Mods* getMods() const { return mods.get(); }
    User* getUser() const { return user.get(); }
    UserStats* getUserStats() const { return userStats.get(); }

private:
    // Declared first so that it outlives the feature objects whose registrations it holds.
    std::shared_ptr<SDK> sdk;
    Distribution& distribution;
    AppID appID = 0;
    bool initialized = false;
    std::unique_ptr<Matchmaking> matchmaking;
    std::unique_ptr<Mods> mods;
    std::unique_ptr<User> user;
    std::unique_ptr<UserStats> userStats;
};

} // namespace ferun::distribution::steam
