#pragma once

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
}

namespace ferun::network {
class Network;
}

namespace brennix::network {

// Sends anonymous usage records to the report server: one small JSON object a record,
// compressed with zlib and posted to "<base><project>/upload/stats" from a worker thread, so
// the game never waits for the network. Nothing is sent when "General/AutoSendReports" is
// "0", when no report server is set, and no record holds the user's name, an address or the
// keys of mods and worlds.
//
// The main thread takes a copy of every value a record reports when the report is asked for;
// the worker only formats, compresses and sends that copy and never reads the world, the
// configuration or the platforms. Every text is escaped whole, so no record is invalid JSON.
// An upload has a connect and a total time-out, and the destructor waits a bounded time for
// the records still queued: records that have not started by then are dropped.
class StatsReporter {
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

    // Everything one record reports, copied on the main thread.
    struct Snapshot {
        std::string collection;
        std::string machineID;
        std::string version;
        // ApplicationLaunched: the settings to report, sorted by key.
        std::vector<std::pair<std::string, std::string>> settings;
        std::optional<ConnectionState> masterServer;
        std::optional<ConnectionState> gameServer;
        std::optional<bool> eosLobby;
        std::optional<bool> steamLobby;
    };

    static constexpr const char* enabledKey = "General/AutoSendReports";

    // The settings of the game's build; sends "ApplicationLaunched" when reporting is on.
    explicit StatsReporter(ferun::network::Network& network);
    StatsReporter(ferun::network::Network& network, Settings settings);
    StatsReporter(const StatsReporter&) = delete;
    StatsReporter& operator=(const StatsReporter&) = delete;
    ~StatsReporter();

    // The platforms whose lobbies the network records name; none until the application sets it.
    void setDistribution(ferun::distribution::Distribution* value) { distribution = value; }

    // Read on the caller's thread at the call: "0" switches reporting off, a value that is no
    // flag too (with a warning).
    bool isEnabled() const;
    void reportConnected();
    void reportConnectionLost();
    void reportServerUnreachable();

    // The address records go to; empty when no report server is set.
    const std::string& getUploadAddress() const { return uploadAddress; }
    // Records dropped at quit because the wait ran out.
    std::size_t getDroppedCount() const;

    // The main thread's part of a network record, and the worker's: the text a snapshot gives.
    Snapshot takeNetworkSnapshot(const std::string& collection) const;
    Snapshot takeSettingsSnapshot() const;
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
    void queue(Snapshot snapshot);
    void work();
    void send(const Snapshot& snapshot);
    Snapshot takeHead(const std::string& collection) const;

    // The engine core (configuration, project) and the game client's connections.
    ferun::network::Network& network;
    Settings settings;
    ferun::distribution::Distribution* distribution = nullptr;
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
