#include "Brennix/World/Type/Modifiers.h"

#include "Brennix/World/Type/ActionReadings.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/Type/Conditions.h"
#include "Brennix/World/Type/Effects.h"
#include "Brennix/World/Type/Modifier.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Map/Announcements.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/PropertiesFilter.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Trait/Traitable.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Faction/Upgrades.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Brennix/World/Type/Attribute/BoundedCount.h"
#include "Ferun/Core/Limits.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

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
            if (const Effects* effects = modifiers.back()->getEffects()) {
                attributeKinds |= effects->getAttributeKinds();
            }
        } else {
            FERUN_THROW("Invalid element \"" + child.first + "\"");
        }
    }
}

void Modifiers::clear()
{
    modifiers.clear();
    attributeKinds.reset();
}

bool Modifiers::foldsForAnyone(const Attribute& attribute) const
{
    for (const auto& modifier : modifiers) {
        const Effects* effects = modifier->getEffects();
        if (effects == nullptr || !effects->hasAttributeEffect(attribute)) {
            continue;
        }
        if (modifier->getConditions() != nullptr || modifier->getRequiredUpgrade() != nullptr ||
            typeid(*effects) != typeid(Effects)) {
            return false;
        }
    }
    return true;
}

bool Modifiers::isActive(const ModifierParameters& parameters) const
{
    const Player* player = parameters.getSourcePlayer();
    for (const std::unique_ptr<Modifier>& modifier : modifiers) {
        const Upgrade* upgrade = modifier->getRequiredUpgrade();
        if (upgrade != nullptr && player != nullptr && !upgradesOf(*player).contains(*upgrade)) {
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
    if (!mayModify(attribute)) {
        return;
    }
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

void Modifiers::createWeapons(std::vector<std::unique_ptr<Weapon>>& weapons, const ModifierParameters& parameters) const
{
    for (const std::unique_ptr<Modifier>& modifier : modifiers) {
        if (const Effects* effects = modifier->getEffects()) {
            effects->createWeapons(weapons, parameters);
        }
    }
}

bool Modifiers::isActionBound(const ModifierParameters& parameters) const
{
    return endure && parameters.sourceAction != nullptr && !isActionPassive(*parameters.sourceAction);
}

template <typename T, typename After>
void Modifiers::affect(T& target, const ModifierParameters& modifierParameters, After after) const
{
    for (const std::unique_ptr<Modifier>& modifier : modifiers) {
        const Effects* effects = modifier->getEffects();
        if (effects == nullptr || !modifier->matches(modifierParameters)) {
            continue;
        }
        FERUN_ASSERT(modifierParameters.getSourcePlayer());
        effects->affect(target, modifierParameters);
        after();
    }
}

namespace {

// The value through this list's attribute effects alone, on the base.
template <typename A>
double evaluate(const Modifiers& list, double base, const ModifierParameters& parameters)
{
    return list.getAttributeValue<A>(base, parameters);
}

// The action records a tile it changed; the modifiers act on the action's behalf, so the
// record is the only thing they change on it.
void recordTile(const ModifierParameters& parameters, Tile& tile)
{
    addActionAffectedTile(const_cast<action::Action&>(*parameters.sourceAction), tile);
}

} // namespace

void Modifiers::modify(Unit& unit, const ModifierParameters& parameters) const
{
    const bool bound = isActionBound(parameters);
    const auto mark = [&] {
        if (bound) {
            recordTile(parameters, unit.getTile());
            unit.setChangedInAction(true);
        } else {
            unit.setChangedOutsideAction(true);
        }
    };

    const double h0 = unit.getHitpoints();
    double moraleTerm = 0.0;
    if (parameters.sourceUnit != nullptr && unit.getMoraleMax() > 0.0) {
        const double factor = evaluate<attribute::HitpointsFactorFromMoraleDifference>(*this, 0.0, parameters);
        if (factor != 0.0) {
            moraleTerm = (parameters.sourceUnit->getMorale() - unit.getMorale()) * factor;
        }
    }
    const double groupSize = evaluate<attribute::GroupSize>(*this, 0.0, parameters);
    const double fromMax = evaluate<attribute::HitpointsFactorFromMax>(*this, 0.0, parameters);
    const double h = evaluate<attribute::Hitpoints>(*this, unit.getHitpointsMax() * fromMax + h0, parameters);
    // Group sizes are small; a hostile sum must not pass the integer's range.
    const double cappedSize = std::isnan(groupSize) ? 0.0 : std::clamp(std::round(groupSize), -1024.0, 1024.0);
    const int members = static_cast<int>(cappedSize);
    unit.setHitpoints(unit.getHitpointsMaxForGroupSize(members) + (h + moraleTerm), parameters.sourceUnit, true, true,
                      true);
    if (unit.getHitpoints() != h0) {
        if (unit.getHitpoints() < h0) {
            unit.cancelAllOrders();
        }
        mark();
    }

    const double a0 = unit.getActionPoints();
    unit.setActionPoints(evaluate<attribute::ActionPoints>(*this, a0, parameters));
    if (unit.getActionPoints() != a0) {
        mark();
    }

    const int level = unit.getLevel();
    const double r = evaluate<attribute::Level>(*this, level, parameters);
    // The experience moves by the difference of the thresholds: the progress within the level stays.
    unit.setExperience(Unit::getExperienceForLevel(r) + unit.getExperience() - Unit::getExperienceForLevel(level),
                       nullptr);
    if (unit.getLevel() != level) {
        mark();
    }

    const double m0 = unit.getMorale();
    unit.setMorale(evaluate<attribute::Morale>(*this, m0, parameters), &unit);
    if (unit.getMorale() != m0) {
        mark();
    }

    const double mv = unit.getMovement();
    unit.setMovement(evaluate<attribute::Movement>(*this, mv, parameters));
    if (unit.getMovement() != mv) {
        mark();
    }

    affect(unit, parameters, mark);
}

void Modifiers::modify(City& city, const ModifierParameters& parameters) const
{
    if (modifiers.empty()) {
        return;
    }
    const bool bound = isActionBound(parameters);
    resource::CityResources& resources = city.getResources();
    const std::uint32_t p0 = resources.getPopulation();
    // Truncated toward zero and kept within what the count holds (a negative value would wrap).
    const double population = evaluate<attribute::Population>(*this, p0, parameters);
    resources.setPopulation(toBoundedCount(population, std::numeric_limits<std::uint32_t>::max()));
    if (bound && resources.getPopulation() != p0) {
        recordTile(parameters, city.getTile());
    }
    affect(static_cast<Traitable&>(city), parameters, [&] {
        if (bound) {
            recordTile(parameters, city.getTile());
        }
    });
}

void Modifiers::modify(Player& player, const ModifierParameters& parameters) const
{
    if (modifiers.empty()) {
        return;
    }
    resource::PlayerResources& resources = resourcesOf(player);
    resources.setBiomass(evaluate<attribute::Biomass>(*this, resources.getBiomass(), parameters), true);
    const double e0 = resources.getEnergy();
    double change = evaluate<attribute::Energy>(*this, e0, parameters) - e0;
    if (Unit* unit = parameters.sourceUnit) {
        change += unit->getDeathExperience() * evaluate<attribute::EnergyFromExperienceValueFactor>(*this, 0.0, parameters);
        announceResourcesGainedTile(notificationManagerOf(worldOf(player)), player, unit->getTile(), "Energy",
                                    change);
    }
    resources.setEnergy(e0 + change, true);
    resources.setFood(evaluate<attribute::Food>(*this, resources.getFood(), parameters), true);
    resources.setInfluence(evaluate<attribute::Influence>(*this, resources.getInfluence(), parameters), true);
    resources.setOre(evaluate<attribute::Ore>(*this, resources.getOre(), parameters), true);
    resources.setRequisitions(evaluate<attribute::Requisitions>(*this, resources.getRequisitions(), parameters), true);
    resources.setResearch(evaluate<attribute::Research>(*this, resources.getResearch(), parameters), true);
    affect(player, parameters, [] {});
}

void Modifiers::modify(Tile& tile, const ModifierParameters& parameters) const
{
    const bool bound = isActionBound(parameters);
    affect(tile, parameters, [&] {
        if (bound) {
            recordTile(parameters, tile);
        }
    });
}

void Modifiers::modify(Traitable& holder, const ModifierParameters& parameters) const
{
    affect(holder, parameters, [] {});
}

void Modifiers::modify(action::Action& action, Tile* tile, const ModifierParameters& parameters) const
{
    if (modifiers.empty()) {
        return;
    }
    const double c0 = actionCooldownRemainingOf(action);
    double cooldown = evaluate<attribute::Cooldown>(*this, c0, parameters);
    if (!(cooldown > 0.0)) {
        cooldown = 0.0;
    }
    setActionCooldownRemaining(action, cooldown);
    if (cooldown != c0) {
        if (tile != nullptr && isActionBound(parameters)) {
            recordTile(parameters, *tile);
        }
        markActionUpdated(action);
    }
}

} // namespace brennix::world
