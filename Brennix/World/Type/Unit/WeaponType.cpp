#include "Brennix/World/Type/Unit/WeaponType.h"

#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/Unit/Target.h"
#include "Brennix/World/Model/WeaponModel.h"
#include "Brennix/World/Model/WeaponModelFactory.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/XMLLoader.h"

#include <boost/property_tree/ptree.hpp>

#include <cmath>
#include <limits>

namespace brennix::world {

namespace {

// Truncated toward zero, and kept inside the integers a range is compared with.
std::int32_t toRange(double value)
{
    const double truncated = std::trunc(value);
    if (!(truncated > std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (truncated >= std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(truncated);
}

} // namespace

WeaponType::WeaponType(World& world, const std::string& name, const std::filesystem::path& path)
    : Resource(world, name, path), modifiers(std::make_unique<Modifiers>()), target(std::make_unique<Target>(world))
{
}

WeaponType::~WeaponType() = default;

std::string WeaponType::getIcon() const { return icon.empty() ? Resource::getIcon() : "Icons/" + icon; }

void WeaponType::load()
{
    ferun::core::XMLLoader("weapon", ferun::core::limits::maxDefinitionListLength).load(*this);
    ferun::core::Resource::load();
}

void WeaponType::deserializeNode(const Node& node)
{
    if (node.first == "attributesModifiedByUnit") {
        attributesModifiedByUnit = readValue<bool>(node.second);
    } else if (node.first == "icon") {
        icon = getNodeText(node);
    } else if (node.first == "model") {
        for (const Node& child : node.second) {
            if (child.first != "<xmlattr>") {
                model = WeaponModelFactory::create(child);
                break;
            }
        }
    } else if (node.first == "modifiers") {
        modifiers->load(world, node);
    } else if (node.first == "target") {
        target->load(node);
    } else {
        Resource::deserializeNode(node);
    }
}

void WeaponType::modify(Attribute& attribute, const ModifierParameters& parameters) const
{
    modifiers->modify(attribute, parameters);
}

std::int32_t WeaponType::getRangeMax() const
{
    return toRange(getAttributeValue<attribute::RangeMax>(static_cast<double>(target->getRangeMax())));
}

std::int32_t WeaponType::getRangeMin() const
{
    return toRange(getAttributeValue<attribute::RangeMin>(static_cast<double>(target->getRangeMin())));
}

} // namespace brennix::world
