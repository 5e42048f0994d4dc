#pragma once

#include "Brennix/World/Notification/NotificationListener.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace ferun::distribution {
class Distribution;
struct InstalledMod;
} // namespace ferun::distribution

namespace ferun::network {
class Network;
}

namespace brennix::world {
class Notification;
class World;
} // namespace brennix::world

namespace brennix::network {

// Sends anonymous usage records to the report server: one small JSON object a record,
// compressed with zlib and posted to "<base><project>/upload/stats" from a worker thread, so
// the game never waits for the network. A new game is reported when it was created, its end
// when the controlled player of an authoritative world lost or won (the world's notifications). Nothing is sent when "General/AutoSendReports" is
// "0", when no report server is set, and no record holds the user's name, an address or the
// keys of mods and worlds.
//
// The main thread takes a copy of every value a record reports when the report is asked for;
// the worker only formats, compresses and sends that copy and never reads the world, the
// configuration or the platforms. Every text is escaped whole, so no record is invalid JSON.
// An upload has a connect and a total time-out, and the destructor waits a bounded time for
// the records still queued: records that have not started by then are dropped.
class StatsReporter : public world::NotificationListener {
public:
    struct Settings {
        // Ends in a slash; empty sends nothing. The game takes the report server of its build.
        std::string baseAddress;
        std::chrono::milliseconds connectTimeout{5000};
        std::chrono::milliseconds timeout{15000};
        // How long quitting waits for queued records before it drops those not yet started.
        std::chrono::milliseconds quitWait{5000};
    };

    // One connection of the game client, as the record reports it.
    struct ConnectionState {
        bool connected = false;
        bool relayedData = false;
        // Seconds; 0 until a ping completed.
        double ping = 0.0;
    };

    // One world parameter as a record writes it: a flag, an option's id or the turn (a count),
    // a factor, or the map's two dimensions.
    struct Parameter {
        enum class Kind : std::uint8_t { flag, count, real, size };
        const char* key = "";
        Kind kind = Kind::flag;
        double value = 0.0;
        // The second dimension of a size.
        double second = 0.0;
    };

    // What a player did over the game, for the record of its end.
    struct PlayerStatistics {
        // The last value of each series; 0 for an empty one.
        double economy = 0.0;
        double military = 0.0;
        double research = 0.0;
        std::map<std::string, std::uint32_t> buildingsConstructed;
        std::map<std::string, double> damageDealt;
        std::map<std::string, double> damageTaken;
        std::map<std::string, double> resourcesAccumulated;
        std::map<std::string, std::uint32_t> unitsCreated;
        std::map<std::string, std::uint32_t> unitsKilled;
        std::map<std::string, std::uint32_t> unitsLost;
    };

    // One seat of the game; the neutral player is never one.
    struct PlayerState {
        bool aiControlled = false;
        // The world's controlled player.
        bool controller = false;
        std::string color;
        std::uint32_t difficulty = 0;
        std::string faction;
        bool humanControlled = false;
        std::int32_t team = 0;
        bool won = false;
        bool wonQuest = false;
        // Only in the record of a game's end, and never for a spectator.
        std::optional<PlayerStatistics> statistics;
    };

    // Everything one record reports, copied on the main thread.
    struct Snapshot {
        std::string collection;
        std::string machineID;
        std::string version;
        // ApplicationLaunched: the settings to report, sorted by key.
        std::vector<std::pair<std::string, std::string>> settings;
        // GameStarted and GameEnded: the titles of the mods that are on, the world parameters
        // in their record order, the content switches and the players.
        std::vector<std::string> mods;
        std::vector<Parameter> parameters;
        std::vector<std::pair<std::string, bool>> contentSwitches;
        std::vector<PlayerState> players;
        std::optional<ConnectionState> masterServer;
        std::optional<ConnectionState> gameServer;
        std::optional<bool> eosLobby;
        std::optional<bool> steamLobby;
    };

    static constexpr const char* enabledKey = "General/AutoSendReports";

    // The settings of the game's build; sends "ApplicationLaunched" when reporting is on. With
    // a world the reporter hears its notifications and reports its games; without one it
    // reports the application and the connections only.
    StatsReporter(ferun::network::Network& network, world::World* world);
    StatsReporter(ferun::network::Network& network, world::World* world, Settings settings);
    StatsReporter(const StatsReporter&) = delete;
    StatsReporter& operator=(const StatsReporter&) = delete;
    ~StatsReporter() override;

    // The platforms whose lobbies the network records name; none until the application sets it.
    void setDistribution(ferun::distribution::Distribution* value) { distribution = value; }
    // The mods that are on in this run, whose titles the game records name; none until the
    // application sets them. The list outlives the reporter.
    void setMods(const std::vector<ferun::distribution::InstalledMod*>* value) { mods = value; }

    // Read on the caller's thread at the call: "0" switches reporting off, a value that is no
    // flag too (with a warning).
    bool isEnabled() const;
    void reportConnected();
    void reportConnectionLost();
    void reportServerUnreachable();
    // Nothing without a world.
    void reportGameStarted();
    void reportGameEnded();

    // The controlled player of an authoritative world lost or won: the game has ended here.
    using world::NotificationListener::onMessage;
    void onMessage(const world::NotificationOccuredMessage<world::PlayerLostNotification>& message) override;
    void onMessage(const world::NotificationOccuredMessage<world::PlayerWonEliminationNotification>& message) override;
    void onMessage(const world::NotificationOccuredMessage<world::PlayerWonQuestNotification>& message) override;

    // The address records go to; empty when no report server is set.
    const std::string& getUploadAddress() const { return uploadAddress; }
    // Records dropped at quit because the wait ran out.
    std::size_t getDroppedCount() const;

    // The main thread's part of a network record, and the worker's: the text a snapshot gives.
    Snapshot takeNetworkSnapshot(const std::string& collection) const;
    Snapshot takeSettingsSnapshot() const;
    // GameStarted, or with the players' statistics GameEnded; asserts "world".
    Snapshot takeGameSnapshot(const std::string& collection, bool withStatistics) const;
    static std::string format(const Snapshot& snapshot);
    // A JSON string, quotes included: quote, backslash and control characters escaped, bytes
    // that are no UTF-8 written as the replacement character.
    static std::string quote(std::string_view text);
    // The settings a record may hold: never the user's name, an address, or mods' and worlds'.
    static bool isReported(const std::string& key);
    // The upload address of a base address and a project name.
    static std::string makeUploadAddress(std::string base, const std::string& projectName);

private:
    void reportNetwork(const char* collection);
    void reportGame(const char* collection, bool withStatistics);
    void onDecided(const world::Notification* notification);
    void addNetwork(Snapshot& snapshot) const;
    void queue(Snapshot snapshot);
    void work();
    void send(const Snapshot& snapshot);
    Snapshot takeHead(const std::string& collection) const;

    // The engine core (configuration, project) and the game client's connections.
    ferun::network::Network& network;
    world::World* world;
    Settings settings;
    ferun::distribution::Distribution* distribution = nullptr;
    const std::vector<ferun::distribution::InstalledMod*>* mods = nullptr;
    std::string uploadAddress;
    // Once per run: the same key always gives the same identifier.
    std::string machineID;

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<Snapshot> queued;
    bool stopping = false;
    std::chrono::steady_clock::time_point dropAfter;
    std::size_t dropped = 0;
    std::thread worker;
};

} // namespace brennix::network
