#include "Brennix/Network/StatsReporter.h"

#include "Ferun/Core/Compressor.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/MachineIdentifier.h"
#include "Ferun/Core/Project.h"
#include "Ferun/Core/Version.h"
#include "Ferun/Distribution/Distribution.h"
#include "Ferun/Distribution/EOS/EOS.h"
#include "Ferun/Distribution/EOS/Matchmaking.h"
#include "Ferun/Distribution/Steam/Matchmaking.h"
#include "Ferun/Distribution/Steam/Steam.h"
#include "Ferun/Network/TCP/Client.h"
#include "Ferun/Network/Network.h"
#include "Ferun/Network/TCP/Connection.h"
#include "Ferun/Network/WebRequest.h"
#include "Ferun/Network/WebTransfer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#ifndef FERUN_REPORT_SERVER_ADDRESS
#define FERUN_REPORT_SERVER_ADDRESS ""
#endif

namespace brennix::network {


namespace {

// The game client's slots: the game server and the master server.
constexpr std::uint32_t gameServerSlot = 0;
constexpr std::uint32_t masterServerSlot = 1;

std::string flag(bool value) { return value ? "1" : "0"; }

// Six decimals, always: 0.052 is "0.052000".
std::string real(double value)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.6f", value);
    return text;
}

std::string lowerCase(std::string text)
{
    for (char& character : text) {
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    }
    return text;
}

// The length of the UTF-8 sequence at the start of text, or 0 when it is none: overlong
// forms, surrogates and code points past U+10FFFF included.
std::size_t sequenceLength(std::string_view text)
{
    const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(text[index]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t index = 1; index < length; ++index) {
        if ((byte(index) & 0xC0u) != 0x80u) {
            return 0;
        }
        codePoint = codePoint << 6 | (byte(index) & 0x3Fu);
    }
    const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
    if (overlong || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) {
        return 0;
    }
    return length;
}

void appendConnection(std::string& text, const char* connectedKey, const char* pingKey,
                      const StatsReporter::ConnectionState& state)
{
    text += std::string(",\"") + connectedKey + "\":" + flag(state.connected);
    text += std::string(",\"") + pingKey + "\":" + real(state.ping);
}

} // namespace

StatsReporter::StatsReporter(ferun::network::Network& network)
    : StatsReporter(network, Settings{FERUN_REPORT_SERVER_ADDRESS})
{
}

StatsReporter::StatsReporter(ferun::network::Network& network, Settings settings)
    : network(network),
      settings(std::move(settings)),
      uploadAddress(makeUploadAddress(this->settings.baseAddress, network.getCore().getProject().getName()))
{
    if (uploadAddress.empty()) {
        return;
    }
    machineID = ferun::crypto::getMachineID(ferun::crypto::getMachineIDKey());
    worker = std::thread(&StatsReporter::work, this);
    if (isEnabled()) {
        queue(takeSettingsSnapshot());
    }
}

StatsReporter::~StatsReporter()
{
    if (!worker.joinable()) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
        dropAfter = std::chrono::steady_clock::now() + settings.quitWait;
    }
    changed.notify_all();
    worker.join();
}

std::string StatsReporter::makeUploadAddress(std::string base, const std::string& projectName)
{
    if (base.empty()) {
        return {};
    }
    if (base.back() != '/') {
        base += '/';
    }
    return base + lowerCase(projectName) + "/upload/stats";
}

bool StatsReporter::isEnabled() const
{
    const std::string* value = network.getCore().getConfiguration().find(enabledKey);
    if (value == nullptr || *value == "0" || *value == "false") {
        return false;
    }
    if (*value == "1" || *value == "true") {
        return true;
    }
    FERUN_LOG_WARNING(std::string("The setting ") + enabledKey + " is \"" + *value +
                      "\", no flag: usage statistics stay off.");
    return false;
}

bool StatsReporter::isReported(const std::string& key)
{
    static const char* const excluded[] = {enabledKey, "General/UserName", "Network/ListenAddress",
                                           "Network/RemoteAddress"};
    if (std::find(std::begin(excluded), std::end(excluded), key) != std::end(excluded)) {
        return false;
    }
    if (key.starts_with("Mods/") || key.starts_with("World/")) {
        return false;
    }
    // Every address, the report server's included, is the user's network or someone's.
    return lowerCase(key).find("address") == std::string::npos;
}

void StatsReporter::reportConnected() { reportNetwork("Connected"); }

void StatsReporter::reportConnectionLost() { reportNetwork("ConnectionLost"); }

void StatsReporter::reportServerUnreachable() { reportNetwork("ServerUnreachable"); }

void StatsReporter::reportNetwork(const char* collection)
{
    if (!uploadAddress.empty() && isEnabled()) {
        queue(takeNetworkSnapshot(collection));
    }
}

StatsReporter::Snapshot StatsReporter::takeHead(const std::string& collection) const
{
    Snapshot snapshot;
    snapshot.collection = collection;
    snapshot.machineID = machineID;
    snapshot.version = ferun::core::Version::getRunning().getString();
    return snapshot;
}

StatsReporter::Snapshot StatsReporter::takeSettingsSnapshot() const
{
    Snapshot snapshot = takeHead("ApplicationLaunched");
    for (auto& [key, value] : network.getCore().getConfiguration().getSortedCopy()) {
        if (isReported(key)) {
            snapshot.settings.emplace_back(key, std::move(value));
        }
    }
    return snapshot;
}

StatsReporter::Snapshot StatsReporter::takeNetworkSnapshot(const std::string& collection) const
{
    Snapshot snapshot = takeHead(collection);
    {
        ferun::network::tcp::Client& client = network.getClient();
        ferun::network::tcp::Communicator::Lock lock(client.getMutex());
        const auto stateOf = [](const ferun::network::tcp::Connection& connection) {
            return ConnectionState{connection.getState() == ferun::network::tcp::Connection::State::CONNECTED,
                                   connection.hasRelayedData(), connection.getPing()};
        };
        if (const ferun::network::tcp::Connection* master = client.getConnection(lock, masterServerSlot)) {
            snapshot.masterServer = stateOf(*master);
        }
        if (const ferun::network::tcp::Connection* game = client.getConnection(lock, gameServerSlot)) {
            snapshot.gameServer = stateOf(*game);
        }
    }
    if (distribution != nullptr) {
        const ferun::distribution::eos::EOS& eos = distribution->getEOS();
        if (eos.isInitialized()) {
            snapshot.eosLobby = eos.getMatchmaking() != nullptr && !eos.getMatchmaking()->getLobbyID().empty();
        }
        const ferun::distribution::steam::Steam& steam = distribution->getSteam();
        if (steam.isInitialized()) {
            snapshot.steamLobby = steam.getMatchmaking() != nullptr && steam.getMatchmaking()->getLobbyID() != 0;
        }
    }
    return snapshot;
}

std::string StatsReporter::quote(std::string_view text)
{
    std::string quoted = "\"";
    quoted.reserve(text.size() + 2);
    while (!text.empty()) {
        const std::size_t length = sequenceLength(text);
        if (length == 0) {
            quoted += "\\ufffd";
            text.remove_prefix(1);
            continue;
        }
        const char character = text[0];
        if (character == '"' || character == '\\') {
            quoted += '\\';
            quoted += character;
        } else if (static_cast<unsigned char>(character) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", static_cast<unsigned>(character));
            quoted += escaped;
        } else {
            quoted.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    quoted += '"';
    return quoted;
}

std::string StatsReporter::format(const Snapshot& snapshot)
{
    std::string text = "{\"Collection\":" + quote(snapshot.collection) + ",\"MachineID\":" + quote(snapshot.machineID) +
                       ",\"Version\":" + quote(snapshot.version);
    for (const auto& [key, value] : snapshot.settings) {
        text += "," + quote(key) + ":" + quote(value);
    }
    if (snapshot.masterServer) {
        appendConnection(text, "MasterServerConnected", "MasterServerAveragePingDelay", *snapshot.masterServer);
    }
    if (snapshot.gameServer) {
        text += ",\"RelayedData\":" + flag(snapshot.gameServer->relayedData);
        if (snapshot.gameServer->ping > 0.0) {
            text += ",\"AveragePingDelay\":" + real(snapshot.gameServer->ping);
        }
    }
    if (snapshot.eosLobby) {
        text += ",\"EOSLobby\":" + flag(*snapshot.eosLobby);
    }
    if (snapshot.steamLobby) {
        text += ",\"SteamLobby\":" + flag(*snapshot.steamLobby);
    }
    text += "}";
    return text;
}

std::size_t StatsReporter::getDroppedCount() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return dropped;
}

void StatsReporter::queue(Snapshot snapshot)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        queued.push_back(std::move(snapshot));
    }
    changed.notify_one();
}

void StatsReporter::work()
{
    for (;;) {
        Snapshot snapshot;
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return stopping || !queued.empty(); });
            if (queued.empty()) {
                return;
            }
            if (stopping && std::chrono::steady_clock::now() >= dropAfter) {
                const std::size_t count = queued.size();
                dropped += count;
                queued.clear();
                lock.unlock();
                FERUN_LOG_WARNING("Dropped " + std::to_string(count) +
                                  " usage records at quit: the report server took too long.");
                return;
            }
            snapshot = std::move(queued.front());
            queued.pop_front();
        }
        send(snapshot);
    }
}

void StatsReporter::send(const Snapshot& snapshot)
{
    // Made here, on the worker: the transfer's handle and buffers are its alone.
    ferun::network::WebRequest request(uploadAddress);
    request.method = ferun::network::WebRequest::Method::POST;
    request.connectTimeout = settings.connectTimeout;
    request.timeout = settings.timeout;
    // The reply is never read.
    request.maxResponseSize = 0;
    const std::string record = format(snapshot);
    const std::vector<char> compressed = ferun::core::Compressor().compressData(record.data(), record.size());
    request.body.assign(compressed.begin(), compressed.end());
    try {
        ferun::network::WebTransfer transfer;
        std::string reply;
        // A failure is the transfer's warning; the record is not sent again.
        transfer.send(request, reply);
    } catch (const std::exception& exception) {
        FERUN_LOG_WARNING(std::string("Could not send usage statistics: ") + exception.what());
    }
}

} // namespace brennix::network
