#include "Brennix/World/BuildableResource.h"

#include "Brennix/World/ModifierParameters.h"
#include "Brennix/World/Modifiers.h"
#include "Brennix/World/World.h"
#include "Brennix/World/WorldParameters.h"

#include <boost/property_tree/ptree.hpp>

#include <cmath>

namespace brennix::world {

BuildableResource::BuildableResource(World& world, const std::string& name, const std::filesystem::path& path)
    : Resource(world, name, path), modifiers(std::make_unique<Modifiers>())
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

void BuildableResource::modify(Attribute& attribute, const ModifierParameters& parameters) const
{
    if (const Attributable* defaults = getDefaultModifiers()) {
        defaults->modify(attribute, parameters);
    }
    modifiers->modify(attribute, parameters);
}

double BuildableResource::getProductionCost() const
{
    const parameter::WorldParameters& parameters = world.getWorldParameters();
    return getAttributeValue<attribute::ProductionCost>() * parameters.getPaceModifier() *
           parameters.getResourceCostModifier();
}

double BuildableResource::getInfluenceCost() const
{
    const parameter::WorldParameters& parameters = world.getWorldParameters();
    return getAttributeValue<attribute::InfluenceCost>() * parameters.getPaceModifier() *
           parameters.getResourceCostModifier();
}

std::int64_t BuildableResource::getBuildTurns() const
{
    const double rate = getBuildRate();
    if (rate == 0.0) {
        return 0;
    }
    return static_cast<std::int64_t>(std::ceil(getBuildCost() / rate));
}

} // namespace brennix::world
