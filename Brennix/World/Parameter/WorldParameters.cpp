#include "Brennix/World/Parameter/WorldParameters.h"

#include "Brennix/World/Parameter/ParameterReadings.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Version.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace brennix::world::parameter {

namespace {

// The lists of one number each: list node, option class name.
const std::pair<const char*, const char*> modifierListNames[] = {
    {"arcticRegionDensities", "ArcticRegionDensity"},
    {"artefactDensities", "ArtefactDensity"},
    {"desertRegionDensities", "DesertRegionDensity"},
    {"forestDensities", "ForestDensity"},
    {"growths", "Growth"},
    {"holySiteDensities", "HolySiteDensity"},
    {"hegemonRuinsDensities", "HegemonRuinsDensity"},
    {"mabbrinTraderEncampmentDensities", "MabbrinTraderEncampmentDensity"},
    {"landMasses", "LandMass"},
    {"maximumTechnologyTierOptions", "MaximumTechnologyTier"},
    {"ossurnTombDensities", "OssurnTombDensity"},
    {"zuboidFungusDensities", "ZuboidFungusDensity"},
    {"paces", "Pace"},
    {"regionDensities", "RegionDensity"},
    {"regionSizes", "RegionSize"},
    {"requiredTechnologiesPerTierOptions", "RequiredTechnologiesPerTier"},
    {"researchCosts", "ResearchCost"},
    {"researchedTechnologyTierOptions", "ResearchedTechnologyTier"},
    {"resourceCosts", "ResourceCost"},
    {"resourceUpkeeps", "ResourceUpkeep"},
    {"riverDensities", "RiverDensity"},
    {"ruinsOfTeskDensities", "RuinsOfTeskDensity"},
    {"specialResourceDensities", "SpecialResourceDensity"},
    {"startingResources", "StartingResource"},
    {"tropicalRegionDensities", "TropicalRegionDensity"},
    {"turnTimers", "TurnTimer"},
    {"volcanicRegionDensities", "VolcanicRegionDensity"},
    {"lumveyGateDensities", "LumveyGateDensity"},
    {"wildlifeDensities", "WildlifeDensity"},
    {"wireWeedDensities", "WireWeedDensity"},
};

} // namespace

WorldParameters::WorldParameters(World& world)
    : difficulties(Difficulty::getName(), [](std::uint32_t id, const Node& node) { return Difficulty(id, node); }),
      gameVisibilities(GameVisibility::getName(),
                       [](std::uint32_t id, const Node&) { return GameVisibility(id); }),
      sizes(Size::getName(), [](std::uint32_t id, const Node& node) { return Size(id, node); }), world(world)
{
    gameVisibilities.assign({GameVisibility(0), GameVisibility(1), GameVisibility(2)});
    for (const auto& [listName, optionName] : modifierListNames) {
        const std::string name = optionName;
        modifierLists.emplace(listName, Options<ModifierOption>(name, [name](std::uint32_t id, const Node& node) {
                                  return ModifierOption(id, name, node);
                              }));
    }
    paces = &modifierLists.at("paces");
    resourceCosts = &modifierLists.at("resourceCosts");
}

WorldParameters::~WorldParameters() = default;

void WorldParameters::deserialize(const Node& node)
{
    ferun::core::Blueprintable::deserialize(node);
    loadFromConfiguration();
}

void WorldParameters::deserializeNode(const Node& node)
{
    const std::string& name = node.first;
    if (name == "difficulties") {
        difficulties.deserializeNode(node);
    } else if (name == "sizes") {
        sizes.deserializeNode(node);
    } else if (const auto list = modifierLists.find(name); list != modifierLists.end()) {
        list->second.deserializeNode(node);
    } else {
        FERUN_THROW("Invalid node \"" + name + "\".");
    }
}

void WorldParameters::loadFromConfiguration()
{
    const ferun::core::Configuration& configuration = parameter::getConfiguration(world);
    achievementsEnabled = true;
    mods = parameter::getModNames(world);
    adaptiveTurnTimer = configuration.getBool("World/AdaptiveTurnTimer");
    aiControlDisconnectedPlayers = configuration.getBool("World/AIControlDisconnectedPlayers");
    setAnimationSpeed(configuration.getFloat("General/AnimationSpeed"));
    avoidDuplicateRandomFactions = configuration.getBool("World/AvoidDuplicateRandomFactions");
    difficulties.loadFromConfiguration(configuration);
    gameVisibilities.loadFromConfiguration(configuration);
    sizes.loadFromConfiguration(configuration);
    for (auto& [name, list] : modifierLists) {
        list.loadFromConfiguration(configuration);
    }
    gameName = configuration.find("World/GameName") != nullptr ? *configuration.find("World/GameName") : "";
    multiplayerMapEditor = configuration.getBool("World/MultiplayerMapEditor");
    quests = configuration.getBool("World/Quests");
    simultaneousTurns = configuration.getBool("World/SimultaneousTurns");
    // Supplements of the base game are always on; the others follow their settings.
    contentSwitches["Boneharrower"] = configuration.getBool("World/Boneharrower");
    for (const int number : {1, 4, 6, 8, 10, 12, 14}) {
        const std::string name = "Supplement" + std::to_string(number);
        contentSwitches[name] = configuration.getBool("World/" + name);
    }
    for (const int number : {2, 3, 5, 7, 9, 11, 13}) {
        contentSwitches["Supplement" + std::to_string(number)] = true;
    }
}

namespace {

// Writes or reads the rows of the packet form in their fixed order. A row whose version gate
// fails is skipped both ways. Reading stages every value and applies them together once the
// whole record has been read, so a short or bad record leaves the parameters as they were.
class Rows {
public:
    Rows(ferun::core::Packet& packet, const ferun::core::Version& version, bool writing, bool authoritative)
        : version(version), authoritative(authoritative), packet(packet), writing(writing)
    {
    }

    static bool since(const ferun::core::Version& version, const char* first)
    {
        return version >= ferun::core::Version(first);
    }

    // A value that reaches the member; local ones on an authoritative world are read and dropped.
    template <typename T>
    void value(T& member, bool applied = true)
    {
        if (writing) {
            packet.encode(member);
            return;
        }
        T read = member;
        packet.decode(read);
        if (applied) {
            commits.emplace_back([&member, read] { member = read; });
        }
    }

    // The index as written or read; reading leaves the list alone.
    std::uint32_t index(std::uint32_t written)
    {
        if (writing) {
            packet.encode(written);
            return written;
        }
        std::uint32_t read = 0;
        packet.decode(read);
        return read;
    }

    template <typename T>
    void choice(Options<T>& list)
    {
        const std::uint32_t id = index(list.getActiveID());
        if (!writing) {
            commits.emplace_back([&list, id] { list.restoreActiveID(id); });
        }
    }

    void mods(std::vector<std::string>& names)
    {
        if (writing) {
            packet.encode(static_cast<std::uint32_t>(names.size()));
            for (const std::string& name : names) {
                packet.encode(name);
            }
            return;
        }
        // Each name takes at least its terminating byte, so the count is bounded by the bytes
        // left before anything is kept.
        const std::uint32_t count = packet.readCount(1);
        std::vector<std::string> read;
        for (std::uint32_t index = 0; index < count && packet.isValid(); ++index) {
            std::string name;
            packet.decode(name);
            read.push_back(std::move(name));
        }
        commits.emplace_back([&names, read = std::move(read)] { names = read; });
    }

    void switches(std::map<std::string, bool>& entries)
    {
        if (writing) {
            packet.encode(static_cast<std::uint32_t>(entries.size()));
            for (const auto& [name, enabled] : entries) {
                packet.encode(name);
                packet.encode(enabled);
            }
            return;
        }
        const std::uint32_t count = packet.readCount(2);
        std::map<std::string, bool> read;
        for (std::uint32_t index = 0; index < count && packet.isValid(); ++index) {
            std::string name;
            bool enabled = false;
            packet.decode(name);
            packet.decode(enabled);
            read.emplace(std::move(name), enabled); // A repeated name keeps its first value.
        }
        commits.emplace_back([&entries, read = std::move(read)] { entries = read; });
    }

    void visibility(Options<GameVisibility>& list)
    {
        // The entry shown, so an honest sender never sends an index past the three.
        const std::uint32_t id = index(list.getActive().getID());
        if (writing || authoritative || !packet.isValid()) {
            return;
        }
        if (id >= list.getOptions().size()) {
            packet.invalidate("Game visibility " + std::to_string(id) + " is not one of the " +
                              std::to_string(list.getOptions().size()) + " visibilities.");
            return;
        }
        commits.emplace_back([&list, id] { list.setActiveByID(id); });
    }

    void commit()
    {
        if (packet.isValid()) {
            for (const auto& apply : commits) {
                apply();
            }
        }
    }

    const ferun::core::Version& version;
    bool authoritative;

private:
    ferun::core::Packet& packet;
    bool writing;
    std::vector<std::function<void()>> commits;
};

} // namespace

void WorldParameters::serialize(ferun::core::Packet& packet) const
{
    if (parameter::getSerializerPass(world) != 1) {
        return;
    }
    // Writing leaves every member as it is; one row list serves both directions.
    Rows rows(packet, parameter::getSerializerVersion(world), true, parameter::isAuthoritative(world));
    const_cast<WorldParameters&>(*this).visitRows(rows);
}

void WorldParameters::deserialize(ferun::core::Packet& packet)
{
    if (parameter::getSerializerPass(world) != 1) {
        return;
    }
    Rows rows(packet, parameter::getSerializerVersion(world), false, parameter::isAuthoritative(world));
    visitRows(rows);
    rows.commit();
}

template <typename Visitor>
void WorldParameters::visitRows(Visitor& rows)
{
    const ferun::core::Version& v = rows.version;
    const bool local = !rows.authoritative;
    rows.value(achievementsEnabled);
    if (Visitor::since(v, "1.5.6")) {
        rows.mods(mods);
    }
    rows.value(adaptiveTurnTimer);
    if (Visitor::since(v, "1.5.7")) {
        rows.value(aiControlDisconnectedPlayers);
    }
    rows.choice(getModifierOptions("arcticRegionDensities"));
    rows.choice(getModifierOptions("artefactDensities"));
    if (Visitor::since(v, "1.9.0")) {
        rows.value(avoidDuplicateRandomFactions);
    }
    rows.choice(getModifierOptions("desertRegionDensities"));
    rows.choice(difficulties);
    rows.switches(contentSwitches);
    rows.choice(getModifierOptions("forestDensities"));
    rows.value(gameName, local);
    if (!Visitor::since(v, "1.6.4") || Visitor::since(v, "1.7.1")) {
        rows.visibility(gameVisibilities);
    }
    if (Visitor::since(v, "1.11.0")) {
        rows.choice(getModifierOptions("holySiteDensities"));
    }
    rows.choice(getModifierOptions("hegemonRuinsDensities"));
    rows.choice(getModifierOptions("mabbrinTraderEncampmentDensities"));
    rows.choice(getModifierOptions("landMasses"));
    rows.value(multiplayer, local);
    if (Visitor::since(v, "1.7.3")) {
        rows.value(multiplayerMapEditor, local);
    }
    rows.choice(getModifierOptions("ossurnTombDensities"));
    if (Visitor::since(v, "1.7.0")) {
        rows.choice(getModifierOptions("lumveyGateDensities"));
    }
    rows.choice(getModifierOptions("zuboidFungusDensities"));
    rows.choice(getModifierOptions("paces"));
    rows.value(quests);
    rows.choice(getModifierOptions("regionDensities"));
    rows.choice(getModifierOptions("regionSizes"));
    if (Visitor::since(v, "1.11.0")) {
        rows.choice(getModifierOptions("researchCosts"));
        rows.choice(getModifierOptions("resourceCosts"));
        rows.choice(getModifierOptions("resourceUpkeeps"));
        rows.choice(getModifierOptions("startingResources"));
    }
    rows.choice(getModifierOptions("riverDensities"));
    rows.choice(getModifierOptions("ruinsOfTeskDensities"));
    rows.value(seed);
    rows.value(simultaneousTurns);
    rows.choice(sizes);
    rows.choice(getModifierOptions("specialResourceDensities"));
    rows.choice(getModifierOptions("tropicalRegionDensities"));
    rows.value(turn);
    rows.choice(getModifierOptions("turnTimers"));
    rows.choice(getModifierOptions("volcanicRegionDensities"));
    rows.choice(getModifierOptions("wildlifeDensities"));
    rows.choice(getModifierOptions("wireWeedDensities"));
    if (Visitor::since(v, "1.13.0")) {
        rows.choice(getModifierOptions("growths"));
        rows.choice(getModifierOptions("maximumTechnologyTierOptions"));
        rows.choice(getModifierOptions("requiredTechnologiesPerTierOptions"));
        rows.choice(getModifierOptions("researchedTechnologyTierOptions"));
    }
}

double WorldParameters::getTurnTimerDuration() const
{
    const double base = getModifierOptions("turnTimers").getActive().getModifier();
    if (!adaptiveTurnTimer) {
        return base;
    }
    const auto [largestCities, largestUnits] = parameter::getLargestHumanHoldings(world);
    return base + base / 30.0 * largestCities + base / 60.0 * largestUnits;
}

bool WorldParameters::isHotseat() const
{
    if (multiplayer || simultaneousTurns) {
        return false;
    }
    return parameter::countHumanPlayers(world) > 1;
}

void WorldParameters::setAnimationSpeed(float slider)
{
    animationSpeed = static_cast<float>(std::pow(4.0, (static_cast<double>(slider) - 0.5) * 2.0));
}

bool WorldParameters::isContentEnabled(const std::string& name) const
{
    if (name.empty()) {
        return true;
    }
    const auto found = contentSwitches.find(name);
    return found != contentSwitches.end() && found->second;
}

const Options<ModifierOption>& WorldParameters::getModifierOptions(const std::string& listName) const
{
    const auto found = modifierLists.find(listName);
    FERUN_ASSERT(found != modifierLists.end());
    return found->second;
}

Options<ModifierOption>& WorldParameters::getModifierOptions(const std::string& listName)
{
    const auto found = modifierLists.find(listName);
    FERUN_ASSERT(found != modifierLists.end());
    return found->second;
}

} // namespace brennix::world::parameter
