#pragma once

#include "Ferun/Distribution/EOS/Registration.h"
#include "Ferun/Distribution/EOS/SDK.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ferun::distribution {
class Distribution;
}

namespace ferun::distribution::eos {

class Matchmaking;
class User;

// The online-services platform: starts and stops the library, routes its log into the game's
// log, drives it once per frame and owns the lobby and login objects. It starts only when the
// game was launched through the platform's portal; otherwise it stays off for the whole run and
// nothing of the library is called.
class EOS {
public:
    explicit EOS(Distribution& distribution);
    EOS(const EOS&) = delete;
    EOS& operator=(const EOS&) = delete;
    // Destroys the login, then the lobbies. Does not shut the library down: that is quit().
    ~EOS();

    // The library behind the boundary; AbsentSDK until another is set, before initialize.
    void setSDK(std::shared_ptr<SDK> newSDK);
    SDK& getSDK() const { return *sdk; }

    // Starts the library and the platform and begins the login. Throws the engine exception on
    // every failure, and then stays not initialised.
    void initialize(const std::string& productID, const std::string& sandboxID, const std::string& clientID,
                    const std::string& clientSecret, const std::string& deploymentID);
    // The video start-up's step: starts the platform with the registration when the game was
    // launched through the portal, the renderer offers the overlay's layer and the overlay is not
    // switched off. A build without a registration says so in one line and stays off. True when
    // the platform started.
    bool initializeIfRequested(const std::vector<std::string>& instanceLayers,
                               const Registration& registration = Registration::getBuilt());
    // The three launch conditions: an argument containing "-EpicPortal", the overlay's layer
    // among the renderer's instance layers, and the overlay left on by the environment.
    static bool isRequested(const std::vector<std::string>& arguments, const std::vector<std::string>& instanceLayers,
                            const std::map<std::string, std::string>& environment);

    // Once per frame while initialised: every completion and notification runs in here.
    void tick() { sdk->tick(platform); }
    void quit();

    // The language code the launcher passed as "-epiclocale=<code>"; empty without one. Read
    // whether or not the platform runs.
    std::string getLanguage() const;

    bool isInitialized() const { return initialized; }
    Distribution& getDistribution() const { return distribution; }
    PlatformHandle getPlatform() const { return platform; }
    Matchmaking* getMatchmaking() const { return matchmaking.get(); }
    User* getUser() const { return user.get(); }
    // The program's arguments after its name; none without an engine core.
    const std::vector<std::string>& getArguments() const;

    // The library's log records, written to the game's log: fatal, error and warning records as
    // warnings, others as plain lines. May be called from any thread.
    static void onLogMessage(const LogMessage& message);
    // Keeps a secret out of the library's log lines from now on (texts under 8 bytes are too
    // short to find safely and are not registered).
    static void addSecret(const std::string& secret);
    static std::string maskSecrets(std::string text);

private:
    // Declared first so that it outlives the feature objects that call it.
    std::shared_ptr<SDK> sdk;
    Distribution& distribution;
    bool initialized = false;
    std::unique_ptr<Matchmaking> matchmaking;
    PlatformHandle platform;
    std::unique_ptr<User> user;
};

} // namespace ferun::distribution::eos
