#include "Brennix/World/Type/ModifierParameters.h"

#include "Brennix/World/Type/ActionReadings.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Ferun/Core/Exception.h"

namespace brennix::world {

namespace {

// The action's rank fraction, or -1 for an action without a rank maximum.
double getRankFraction(const action::Action& action) { return actionRankFractionOf(action); }

} // namespace

ModifierParameters::ModifierParameters(const action::Action& action) : t(getRankFraction(action)), sourceAction(&action)
{
    useOwn<ActionConditionParameters>(&action);
    if (Actor* actor = findActionActor(action)) {
        sourcePlayer = actor->findPlayer();
        // A unit's order has the unit as its source as well.
        sourceUnit = actor->asUnit();
    }
}

ModifierParameters::ModifierParameters(const Building& building) : sourcePlayer(&building.getPlayer())
{
    useOwn<BuildingConditionParameters>(&building);
}

ModifierParameters::ModifierParameters(const City& city) : sourcePlayer(&city.getPlayer()) {}

ModifierParameters::ModifierParameters(Unit& unit, const Weapon* weapon, const Unit* opponent)
    : sourcePlayer(&unit.getPlayer()), sourceUnit(&unit)
{
    useOwn<EncounterConditionParameters>(opponent, &unit, weapon);
    if (weapon != nullptr && weapon->getAction() != nullptr) {
        sourceAction = weapon->getAction();
        t = getRankFraction(*sourceAction);
    } else {
        sourceAction = unit.getCurrentOrder().findAction();
    }
}

ModifierParameters::ModifierParameters(const Feature& feature) : sourcePlayer(feature.getPlayer()) {}

ModifierParameters::ModifierParameters(Player& player) : sourcePlayer(&player)
{
    useOwn<PlayerConditionParameters>(&player);
}

ModifierParameters::ModifierParameters(Player* player) : sourcePlayer(player)
{
    if (player != nullptr) {
        useOwn<PlayerConditionParameters>(player);
    }
}

ModifierParameters::ModifierParameters(const Tile& tile) { useOwn<TileConditionParameters>(tile); }

ModifierParameters::ModifierParameters(const Trait& trait)
    : t(trait.getRankFraction()), sourceAction(trait.getSourceAction()), sourcePlayer(trait.getSourcePlayer()),
      trait(&trait), sourceUnit(trait.getSourceUnit())
{
}

ModifierParameters::ModifierParameters(const Trait& trait, const ModifierParameters& outer)
    : conditionParameters(outer.conditionParameters), t(trait.getRankMax() < 0 ? outer.t : trait.getRankFraction()),
      sourceAction(trait.getSourceAction()), sourcePlayer(trait.getSourcePlayer()), trait(&trait),
      sourceUnit(trait.getSourceUnit())
{
}

ModifierParameters::ModifierParameters(Unit& unit) : sourcePlayer(&unit.getPlayer()), sourceUnit(&unit)
{
    useOwn<UnitConditionParameters>(unit);
}

ModifierParameters::ModifierParameters(const Weapon& weapon)
{
    useOwn<WeaponConditionParameters>(&weapon);
    if (const action::Action* action = weapon.getAction()) {
        sourceAction = action;
        t = getRankFraction(*action);
    }
    if (Unit* unit = weapon.findUnit()) {
        sourcePlayer = unit->findPlayer();
        sourceUnit = unit;
    }
}

void ModifierParameters::setUnitTile(const Tile* tile)
{
    UnitConditionParameters* unitParameters = std::get_if<UnitConditionParameters>(&own);
    FERUN_ASSERT(unitParameters);
    unitParameters->tile = tile;
}

const ModifierParameters& ModifierParameters::getDefault()
{
    static const ModifierParameters parameters;
    return parameters;
}

} // namespace brennix::world
