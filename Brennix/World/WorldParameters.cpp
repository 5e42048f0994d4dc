#include "Brennix/World/WorldParameters.h"

#include "Brennix/World/World.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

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
      sizes(Size::getName(), [](std::uint32_t id, const Node& node) { return Size(id, node); }), world(world)
{
    for (const auto& [listName, optionName] : modifierListNames) {
        const std::string name = optionName;
        modifierLists.emplace(listName, Options<ModifierOption>(name, [name](std::uint32_t id, const Node& node) {
                                  return ModifierOption(id, name, node);
                              }));
    }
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
    const ferun::core::Configuration& configuration = world.getConfiguration();
    difficulties.loadFromConfiguration(configuration);
    sizes.loadFromConfiguration(configuration);
    for (auto& [name, list] : modifierLists) {
        list.loadFromConfiguration(configuration);
    }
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
