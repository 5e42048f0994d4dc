#include "Brennix/World/Action/City/Tactic.h"

#include "Brennix/World/City/City.h"
#include "Brennix/World/Type/ConditionParameters.h"
#include "Brennix/World/Type/Conditions.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Type/PropertiesFilter.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Trait/Traitable.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/LexicalCast.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>

namespace brennix::world::action {

Tactic::Data::Data()
    : actorModifiers(std::make_unique<Modifiers>()), cityModifiers(std::make_unique<Modifiers>()),
      playerModifiers(std::make_unique<Modifiers>()), strategyModifiers(std::make_unique<Modifiers>()),
      unitModifiers(std::make_unique<Modifiers>()), weaponModifiers(std::make_unique<Modifiers>())
{
}

Tactic::Data::~Data() = default;

Tactic::Tactic(World& world) : Action(world), tacticData(std::make_shared<Data>()) {}

Tactic::Tactic(const Tactic& other) = default;

Tactic::~Tactic() = default;

void Tactic::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    Data& lists = *tacticData;
    if (key == "actorModifiers") {
        lists.actorModifiers->load(getWorld(), node);
    } else if (key == "cityModifiers") {
        lists.cityModifiers->load(getWorld(), node);
    } else if (key == "playerModifiers") {
        lists.playerModifiers->load(getWorld(), node);
    } else if (key == "strategyModifiers") {
        lists.strategyModifiers->load(getWorld(), node);
    } else if (key == "unitModifiers") {
        lists.unitModifiers->load(getWorld(), node);
    } else if (key == "weaponModifiers") {
        lists.weaponModifiers->load(getWorld(), node);
    } else {
        Action::deserializeNode(node);
    }
}

void Tactic::apply()
{
    const Data& lists = *tacticData;
    ModifierParameters parameters = getModifierParameters();
    const ConditionParameters* own = parameters.conditionParameters;
    Actor& actor = getActor();
    Player& player = actor.getPlayer();
    lists.actorModifiers->modify(static_cast<Traitable&>(actor), parameters);
    lists.playerModifiers->modify(player, parameters);
    for (City* city : citiesOf(player)) {
        lists.cityModifiers->modify(*city, parameters);
    }
    for (Unit* unit : unitsOf(player)) {
        const UnitConditionParameters unitConditions(*unit);
        parameters.conditionParameters = &unitConditions;
        lists.unitModifiers->modify(*unit, parameters);
        for (Weapon* weapon : unit->getWeapons()) {
            const WeaponConditionParameters weaponConditions(weapon);
            parameters.conditionParameters = &weaponConditions;
            lists.weaponModifiers->modify(static_cast<Traitable&>(*weapon), parameters);
        }
        parameters.conditionParameters = own;
    }
}

bool Tactic::mayChangeStandingModifiers() const
{
    const World& world = getWorld();
    return isWorldAuthoritative(world) && isWorldLive(world) && !isWorldTemporary(world) && isPassive();
}

void Tactic::applyUnitModifiers()
{
    if (!mayChangeStandingModifiers() || !isEnabled() || !isUsable() || !isUnlocked()) {
        return;
    }
    apply();
}

void Tactic::reapplyModifiers()
{
    if (!mayChangeStandingModifiers()) {
        return;
    }
    if (isEnabled() && isUnlocked() && isUsable()) {
        // In force already: the same traits would only be made twice.
        if (getCreatedTraits().empty()) {
            applyUnitModifiers();
        }
    } else {
        removeUnitModifiers();
    }
}

void Tactic::removeUnitModifiers()
{
    if (!mayChangeStandingModifiers()) {
        return;
    }
    // Copies: each removal shrinks the holder list, and a trait without holders leaves the
    // created ones.
    const std::vector<Trait*> created = getCreatedTraits();
    for (Trait* trait : created) {
        const std::vector<Traitable*> holders = trait->getHolders();
        for (Traitable* holder : holders) {
            holder->getTraits().remove(*trait);
        }
    }
}

void Tactic::setEnabled(bool next)
{
    Action::setEnabled(next);
    reapplyModifiers();
}

void Tactic::begin()
{
    apply();
    Player& player = getActor().getPlayer();
    World& world = getWorld();
    announceTacticActivated(world, player, *this);
}

double Tactic::getDurationInSeconds() const { return std::max(Action::getDurationInSeconds(), instantOrderSeconds); }

bool Tactic::canBegin(const Tile*) const
{
    const Data& lists = *tacticData;
    const Actor& actor = getActor();
    const Player& player = actor.getPlayer();
    if (!lists.actorModifiers->isEmpty() && actor.isBusy()) {
        return false;
    }
    if (!lists.playerModifiers->isEmpty() && actorOf(player).isBusy()) {
        return false;
    }
    if (!lists.cityModifiers->isEmpty()) {
        const std::vector<City*> cities = citiesOf(player);
        if (std::any_of(cities.begin(), cities.end(), [](const City* city) { return city->isBusy(); })) {
            return false;
        }
    }
    if (!lists.unitModifiers->isEmpty()) {
        const std::vector<Unit*> units = unitsOf(player);
        if (std::any_of(units.begin(), units.end(), [](const Unit* unit) {
                return unit->findTile() != nullptr && unit->findTile()->isBlocked(true);
            })) {
            return false;
        }
    }
    return true;
}

bool Tactic::areConditionsMet() const
{
    if (data->conditions == nullptr) {
        return true;
    }
    const PlayerConditionParameters parameters(&getPlayer());
    return data->conditions->matchesPlayer(parameters, nullptr);
}

std::string Tactic::getProperties() const
{
    ModifierParameters parameters = getModifierParameters();
    parameters.conditionParameters = &UniversalConditionParameters::getInstance();
    const PropertiesFilter filter;
    const Data& lists = *tacticData;
    std::string text;
    for (const Modifiers* list : {data->modifiers.get(), lists.actorModifiers.get(), lists.playerModifiers.get(),
                                  lists.cityModifiers.get(), lists.unitModifiers.get(), lists.weaponModifiers.get()}) {
        if (list == nullptr) {
            continue;
        }
        const std::string part = list->getProperties(parameters, filter);
        if (!part.empty()) {
            text += part + "<br/>";
        }
    }
    ferun::core::removeTrailing("<br/>", text);
    return text;
}

} // namespace brennix::world::action
