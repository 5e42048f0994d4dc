#include "Brennix/World/Modifiers.h"

#include "Brennix/World/Conditions.h"
#include "Brennix/World/Effects.h"
#include "Brennix/World/Modifier.h"
#include "Brennix/World/ModifierParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PropertiesFilter.h"
#include "Brennix/World/Upgrades.h"
#include "Ferun/Core/Exception.h"
#include "Brennix/World/XMLValue.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

Modifiers::Modifiers() = default;

Modifiers::~Modifiers() = default;

void Modifiers::load(World& world, const Node& node)
{
    for (const Node& child : node.second) {
        if (child.first == "<xmlattr>") {
            for (const Node& attribute : child.second) {
                if (attribute.first != "endure") {
                    FERUN_THROW("Invalid element \"" + attribute.first + "\"");
                }
                endure = readValue<bool>(attribute.second);
            }
        } else if (child.first == "modifier") {
            modifiers.push_back(std::make_unique<Modifier>(world, child));
        } else {
            FERUN_THROW("Invalid element \"" + child.first + "\"");
        }
    }
}

void Modifiers::clear() { modifiers.clear(); }

bool Modifiers::isActive(const ModifierParameters& parameters) const
{
    const Player* player = parameters.getSourcePlayer();
    for (const std::unique_ptr<Modifier>& modifier : modifiers) {
        const Upgrade* upgrade = modifier->getRequiredUpgrade();
        if (upgrade != nullptr && player != nullptr && !player->getUpgrades().contains(*upgrade)) {
            continue;
        }
        const Conditions* conditions = modifier->getConditions();
        if (conditions == nullptr || parameters.conditionParameters->matches(*conditions, player)) {
            return true;
        }
    }
    return false;
}

void Modifiers::modify(Attribute& attribute, const ModifierParameters& parameters) const
{
    for (const std::unique_ptr<Modifier>& modifier : modifiers) {
        const Effects* effects = modifier->getEffects();
        // The cheap kind test first: conditions are asked only for modifiers that could act.
        if (effects == nullptr || !effects->hasAttributeEffect(attribute) || !modifier->matches(parameters)) {
            continue;
        }
        effects->modify(attribute, parameters);
    }
}

std::string Modifiers::getProperties(const ModifierParameters& parameters, const PropertiesFilter& filter) const
{
    static const std::string lineBreak = "<br/>";
    std::string text;
    for (const std::unique_ptr<Modifier>& modifier : modifiers) {
        const std::string line = filter.getProperties(*modifier, parameters);
        if (!line.empty()) {
            text += line + lineBreak;
        }
    }
    while (text.size() > lineBreak.size() &&
           text.compare(text.size() - lineBreak.size(), lineBreak.size(), lineBreak) == 0) {
        text.resize(text.size() - lineBreak.size());
    }
    return text;
}

} // namespace brennix::world
