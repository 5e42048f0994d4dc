#include "Brennix/World/Type/Modifier.h"

#include "Brennix/World/Type/Conditions.h"
#include "Brennix/World/Type/Effects.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Type/Faction/Upgrades.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"
#include "Brennix/World/Model/XMLValue.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

Modifier::Modifier(World& world, const Node& node) : world(world)
{
    for (const Node& child : node.second) {
        if (child.first == "<xmlattr>") {
            for (const Node& attribute : child.second) {
                if (attribute.first == "visible") {
                    visible = readValue<bool>(attribute.second);
                } else if (attribute.first == "requiredUpgrade") {
                    requiredUpgrade = &upgradeManagerOf(world).get(attribute.second.data(), true);
                }
                // Other attributes (comments and the like) are left alone.
            }
        } else if (child.first == "conditions") {
            auto next = std::make_unique<Conditions>(world);
            next->deserialize(child);
            conditions = std::move(next);
        } else if (child.first == "effects") {
            auto next = std::make_unique<Effects>(world);
            next->deserialize(child);
            effects = std::move(next);
        } else if (child.first == "randomEffects") {
            auto next = std::make_unique<RandomEffects>(world);
            next->deserialize(child);
            effects = std::move(next);
        } else {
            FERUN_THROW("Invalid element \"" + child.first + "\"");
        }
    }
}

Modifier::~Modifier()
{
    effects.reset();
    conditions.reset();
}

bool Modifier::matches(const ModifierParameters& parameters) const
{
    const Player* player = parameters.getSourcePlayer();
    if (requiredUpgrade != nullptr && player != nullptr && !upgradesOf(*player).contains(*requiredUpgrade)) {
        return false;
    }
    if (conditions != nullptr && !parameters.conditionParameters->matches(*conditions, player)) {
        return false;
    }
    return true;
}

std::string Modifier::getProperties(const ModifierParameters& parameters) const
{
    if (!visible || effects == nullptr || !matches(parameters)) {
        return {};
    }
    return effects->getDescription(parameters, requiredUpgrade);
}

} // namespace brennix::world
