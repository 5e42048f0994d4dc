#include "Brennix/World/Type/BuildableResource.h"

#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/Faction/Upgrades.h"

#include <boost/property_tree/ptree.hpp>

#include <cmath>

namespace brennix::world {

BuildableResource::BuildableResource(World& world, const std::string& name, const std::filesystem::path& path)
    : Resource(world, name, path), Payable(world), modifiers(std::make_unique<Modifiers>())
{
}

BuildableResource::~BuildableResource() = default;

void BuildableResource::deserializeNode(const Node& node)
{
    if (node.first == "modifiers") {
        modifiers->load(world, node);
    } else {
        Resource::deserializeNode(node);
    }
}

const Attributable* BuildableResource::getDefaultModifiers() const { return nullptr; }

void BuildableResource::modifyAttribute(Attribute& attribute, const ModifierParameters& parameters) const
{
    if (const Attributable* defaults = getDefaultModifiers()) {
        defaults->modify(attribute, parameters);
    }
    modifiers->modify(attribute, parameters);
}

void BuildableResource::modify(Attribute& attribute, const ModifierParameters& parameters) const
{
    modifyAttribute(attribute, parameters);
    const Player* player = parameters.getSourcePlayer();
    if (player == nullptr) {
        return;
    }
    // As for the traits of units, weapons and features: an entry counts when it requires no
    // upgrade or the player has one of those it names.
    const Upgrades& upgrades = upgradesOf(*player);
    for (const std::unique_ptr<TraitEntry>& entry : getTraitEntries()) {
        if (entry->type == nullptr) {
            continue;
        }
        bool met = entry->requiredUpgrades.empty();
        for (const Upgrade* upgrade : entry->requiredUpgrades) {
            met = met || (upgrade != nullptr && upgrades.contains(*upgrade));
        }
        if (met) {
            entry->type->getModifiers().modify(attribute, parameters);
        }
    }
}

const Attributable& BuildableResource::getAttributable(const ModifierParameters&) const { return *this; }

double BuildableResource::getProductionCost() const { return getProductionCost(ModifierParameters::getDefault()); }

double BuildableResource::getInfluenceCost() const { return getInfluenceCost(ModifierParameters::getDefault()); }

std::int64_t BuildableResource::getBuildTurns() const
{
    const double rate = getBuildRate();
    if (rate == 0.0) {
        return 0;
    }
    return static_cast<std::int64_t>(std::ceil(getBuildCost() / rate));
}

} // namespace brennix::world
