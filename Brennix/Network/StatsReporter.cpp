#include "Brennix/Network/StatsReporter.h"

#include "Brennix/World/City/Building.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Notification/Notification.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Notification/PlayerLostNotification.h"
#include "Brennix/World/Notification/PlayerWonEliminationNotification.h"
#include "Brennix/World/Notification/PlayerWonQuestNotification.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Statistics.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Compressor.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/MachineIdentifier.h"
#include "Ferun/Core/Project.h"
#include "Ferun/Core/Version.h"
#include "Ferun/Distribution/Distribution.h"
#include "Ferun/Distribution/EOS/EOS.h"
#include "Ferun/Distribution/EOS/Matchmaking.h"
#include "Ferun/Distribution/InstalledMod.h"
#include "Ferun/Distribution/Steam/Matchmaking.h"
#include "Ferun/Distribution/Steam/Steam.h"
#include "Ferun/Network/TCP/Client.h"
#include "Ferun/Network/Network.h"
#include "Ferun/Network/TCP/Connection.h"
#include "Ferun/Network/WebRequest.h"
#include "Ferun/Network/WebTransfer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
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

// Six decimals, always: 0.052 is "0.052000". JSON has no form for infinities and NaN: they are
// written as 0, so a statistic that overflowed cannot make the record unreadable.
std::string real(double value)
{
    if (!std::isfinite(value)) {
        value = 0.0;
    }
    // The largest double has 309 digits before the point.
    char text[400];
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

std::string count(double value)
{
    // Counts are whole numbers of 32 bits, which a double holds exactly.
    return std::to_string(static_cast<std::uint64_t>(value));
}

double last(const std::vector<double>& series) { return series.empty() ? 0.0 : series.back(); }

template <typename Map, typename Write>
void appendMap(std::string& text, const char* key, const Map& map, Write write)
{
    text += std::string(",\"") + key + "\":{";
    bool first = true;
    for (const auto& [name, value] : map) {
        if (!first) {
            text += ',';
        }
        first = false;
        text += StatsReporter::quote(name) + ":" + write(value);
    }
    text += '}';
}

std::string unsignedCount(std::uint32_t value) { return std::to_string(value); }

void appendStatistics(std::string& text, const StatsReporter::PlayerStatistics& statistics)
{
    text += ",\"Stats\":{\"Economy\":" + real(statistics.economy);
    text += ",\"MilitaryScore\":" + real(statistics.military);
    text += ",\"ResearchScore\":" + real(statistics.research);
    appendMap(text, "BuildingsConstructed", statistics.buildingsConstructed, unsignedCount);
    appendMap(text, "DamageDealt", statistics.damageDealt, real);
    appendMap(text, "DamageTaken", statistics.damageTaken, real);
    appendMap(text, "ResourcesAccumulated", statistics.resourcesAccumulated, real);
    appendMap(text, "UnitsCreated", statistics.unitsCreated, unsignedCount);
    appendMap(text, "UnitsKilled", statistics.unitsKilled, unsignedCount);
    appendMap(text, "UnitsLost", statistics.unitsLost, unsignedCount);
    text += '}';
}

void appendPlayer(std::string& text, const StatsReporter::PlayerState& player)
{
    text += "{\"AIControlled\":" + flag(player.aiControlled);
    text += ",\"Controller\":" + flag(player.controller);
    text += ",\"Color\":" + StatsReporter::quote(player.color);
    text += ",\"Difficulty\":" + std::to_string(player.difficulty);
    text += ",\"Faction\":" + StatsReporter::quote(player.faction);
    text += ",\"HumanControlled\":" + flag(player.humanControlled);
    text += ",\"Team\":" + std::to_string(player.team);
    text += ",\"Won\":" + flag(player.won);
    text += ",\"WonQuest\":" + flag(player.wonQuest);
    if (player.statistics) {
        appendStatistics(text, *player.statistics);
    }
    text += '}';
}

// The world parameters a game record lists, in its order.
void takeParameters(const world::parameter::WorldParameters& parameters, std::vector<StatsReporter::Parameter>& out)
{
    using Kind = StatsReporter::Parameter::Kind;
    const auto add = [&out](const char* key, Kind kind, double value, double second = 0.0) {
        out.push_back({key, kind, value, second});
    };
    // The chosen option, or the last one when the index is past the end; a list the data left
    // empty reports 0.
    const auto option = [&](const char* key, const auto& options) {
        add(key, Kind::count, options.getOptions().empty() ? 0.0 : options.getActive().getID());
    };
    const auto id = [&](const char* key, const char* list) { option(key, parameters.getModifierOptions(list)); };
    const auto modifier = [&](const char* key, const char* list) {
        const auto& options = parameters.getModifierOptions(list);
        add(key, Kind::real, options.getOptions().empty() ? 0.0 : options.getActive().getModifier());
    };
    const auto boolean = [&](const char* key, bool value) { add(key, Kind::flag, value ? 1.0 : 0.0); };
    out.reserve(35);
    boolean("AIControlDisconnectedPlayers", parameters.aiControlDisconnectedPlayers);
    boolean("AdaptiveTurnTimer", parameters.adaptiveTurnTimer);
    id("ArcticRegionDensity", "arcticRegionDensities");
    id("ArtefactDensity", "artefactDensities");
    boolean("AvoidDuplicateRandomFactions", parameters.avoidDuplicateRandomFactions);
    id("DesertRegionDensity", "desertRegionDensities");
    option("Difficulty", parameters.getDifficulties());
    id("ForestDensity", "forestDensities");
    option("GameVisibility", parameters.getGameVisibilities());
    id("HegemonRuinsDensity", "hegemonRuinsDensities");
    id("MabbrinTraderEncampmentDensity", "mabbrinTraderEncampmentDensities");
    id("LandMass", "landMasses");
    boolean("Multiplayer", parameters.multiplayer);
    boolean("MultiplayerMapEditor", parameters.multiplayerMapEditor);
    id("OssurnTombDensity", "ossurnTombDensities");
    id("ZuboidFungusDensity", "zuboidFungusDensities");
    modifier("Pace", "paces");
    boolean("Quests", parameters.quests);
    id("RegionDensity", "regionDensities");
    id("RegionSize", "regionSizes");
    modifier("ResearchCost", "researchCosts");
    modifier("ResourceCost", "resourceCosts");
    modifier("ResourceUpkeep", "resourceUpkeeps");
    id("RiverDensity", "riverDensities");
    id("RuinsOfTeskDensity", "ruinsOfTeskDensities");
    boolean("SimultaneousTurns", parameters.simultaneousTurns);
    if (parameters.getSizes().getOptions().empty()) {
        add("Size", Kind::size, 0.0, 0.0);
    } else {
        const ferun::core::Vector& dimension = parameters.getSizes().getActive().getDimension();
        add("Size", Kind::size, dimension.x, dimension.y);
    }
    id("SpecialResourceDensity", "specialResourceDensities");
    modifier("StartingResource", "startingResources");
    id("TropicalRegionDensity", "tropicalRegionDensities");
    add("Turn", Kind::count, parameters.getTurn());
    id("TurnTimer", "turnTimers");
    id("LumveyGateDensity", "lumveyGateDensities");
    id("WildlifeDensity", "wildlifeDensities");
    id("WireWeedDensity", "wireWeedDensities");
}

std::string formatParameter(const StatsReporter::Parameter& parameter)
{
    using Kind = StatsReporter::Parameter::Kind;
    switch (parameter.kind) {
    case Kind::flag:
        return flag(parameter.value != 0.0);
    case Kind::count:
        return count(parameter.value);
    case Kind::real:
        return real(parameter.value);
    case Kind::size:
        return "\"" + real(parameter.value) + "x" + real(parameter.second) + "\"";
    }
    return "0";
}

void appendConnection(std::string& text, const char* connectedKey, const char* pingKey,
                      const StatsReporter::ConnectionState& state)
{
    text += std::string(",\"") + connectedKey + "\":" + flag(state.connected);
    text += std::string(",\"") + pingKey + "\":" + real(state.ping);
}

} // namespace

StatsReporter::StatsReporter(ferun::network::Network& network, world::World* world)
    : StatsReporter(network, world, Settings{FERUN_REPORT_SERVER_ADDRESS})
{
}

StatsReporter::StatsReporter(ferun::network::Network& network, world::World* world, Settings settings)
    : network(network),
      world(world),
      settings(std::move(settings)),
      uploadAddress(makeUploadAddress(this->settings.baseAddress, network.getCore().getProject().getName()))
{
    // The world outlives the reporter and keeps its notification manager from game to game: one
    // registration serves every game of the run.
    if (world != nullptr) {
        world->getNotificationManager().getListeners().add(*this);
    }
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

void StatsReporter::reportGameStarted() { reportGame("GameStarted", false); }

void StatsReporter::reportGameEnded() { reportGame("GameEnded", true); }

void StatsReporter::reportGame(const char* collection, bool withStatistics)
{
    if (world != nullptr && !uploadAddress.empty() && isEnabled()) {
        queue(takeGameSnapshot(collection, withStatistics));
    }
}

void StatsReporter::onMessage(const world::NotificationOccuredMessage<world::PlayerLostNotification>& message)
{
    onDecided(message.findNotification());
}

void StatsReporter::onMessage(const world::NotificationOccuredMessage<world::PlayerWonEliminationNotification>& message)
{
    onDecided(message.findNotification());
}

void StatsReporter::onMessage(const world::NotificationOccuredMessage<world::PlayerWonQuestNotification>& message)
{
    onDecided(message.findNotification());
}

void StatsReporter::onDecided(const world::Notification* notification)
{
    // A joined machine's world only mirrors the host's: the host reports its own player's end.
    if (notification == nullptr || world == nullptr || !world->isAuthoritative()) {
        return;
    }
    const world::Player* player = notification->findPlayer();
    if (player != nullptr && player->isControlledPlayer()) {
        reportGameEnded();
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
    addNetwork(snapshot);
    return snapshot;
}

StatsReporter::Snapshot StatsReporter::takeGameSnapshot(const std::string& collection, bool withStatistics) const
{
    FERUN_ASSERT(world);
    Snapshot snapshot = takeHead(collection);
    if (mods != nullptr) {
        for (const ferun::distribution::InstalledMod* mod : *mods) {
            snapshot.mods.push_back(mod->title);
        }
    }
    const world::parameter::WorldParameters& parameters = world->getWorldParameters();
    takeParameters(parameters, snapshot.parameters);
    snapshot.contentSwitches.assign(parameters.getContentSwitches().begin(), parameters.getContentSwitches().end());
    for (const world::Player* player : world->getPlayerManager().getAll()) {
        if (player == nullptr || player->isNeutral()) {
            continue;
        }
        PlayerState& state = snapshot.players.emplace_back();
        state.aiControlled = player->isComputer();
        state.controller = player->isControlledPlayer();
        state.color = player->getColorName();
        state.difficulty = player->getDifficulty();
        if (const world::Faction* faction = player->findFaction()) {
            state.faction = faction->ferun::core::XMLResource::getName();
        }
        state.humanControlled = player->isHuman();
        state.team = player->getTeam();
        state.won = player->isWon();
        state.wonQuest = player->isWon() && player->isWonByQuest();
        if (withStatistics && !player->isSpectator()) {
            const world::Statistics& statistics = player->getStatistics();
            state.statistics = PlayerStatistics{};
            PlayerStatistics& copy = *state.statistics;
            copy.economy = last(statistics.getEconomy());
            copy.military = last(statistics.getMilitary());
            copy.research = last(statistics.getResearch());
            copy.buildingsConstructed = statistics.getBuildingsAdded();
            copy.damageDealt = statistics.getDamageDealt();
            copy.damageTaken = statistics.getDamageTaken();
            copy.resourcesAccumulated = statistics.getResourcesGained();
            copy.unitsCreated = statistics.getUnitsAdded();
            copy.unitsKilled = statistics.getUnitsKilled();
            copy.unitsLost = statistics.getUnitsLost();
        }
    }
    addNetwork(snapshot);
    return snapshot;
}

void StatsReporter::addNetwork(Snapshot& snapshot) const
{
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
    if (!snapshot.mods.empty()) {
        text += ",\"Mods\":[";
        for (std::size_t index = 0; index < snapshot.mods.size(); ++index) {
            text += (index == 0 ? "" : ",") + quote(snapshot.mods[index]);
        }
        text += ']';
    }
    for (const Parameter& parameter : snapshot.parameters) {
        text += std::string(",\"") + parameter.key + "\":" + formatParameter(parameter);
    }
    for (const auto& [name, enabled] : snapshot.contentSwitches) {
        text += "," + quote(name) + ":" + flag(enabled);
    }
    if (!snapshot.players.empty()) {
        text += ",\"Players\":[";
        for (std::size_t index = 0; index < snapshot.players.size(); ++index) {
            if (index != 0) {
                text += ',';
            }
            appendPlayer(text, snapshot.players[index]);
        }
        text += ']';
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
