#include "Brennix/World/Type/ConditionParameters.h"

#include "Brennix/World/Type/Condition.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/Exception.h"

namespace brennix::world {

bool ConditionParameters::matches(const Condition&, const Player*) const { return false; }

bool ActionConditionParameters::matches(const Condition& condition, const Player* askingPlayer) const
{
    return condition.matchesAction(*this, askingPlayer);
}

bool CityConditionParameters::matches(const Condition& condition, const Player* askingPlayer) const
{
    return condition.matchesCity(*this, askingPlayer);
}

bool BuildingConditionParameters::matches(const Condition& condition, const Player* askingPlayer) const
{
    return condition.matchesBuilding(*this, askingPlayer);
}

bool EncounterConditionParameters::matches(const Condition& condition, const Player* askingPlayer) const
{
    return condition.matchesEncounter(*this, askingPlayer);
}

bool PlayerConditionParameters::matches(const Condition& condition, const Player* askingPlayer) const
{
    return condition.matchesPlayer(*this, askingPlayer);
}

TileConditionParameters::TileConditionParameters(const Tile& tile) : outpostPlayer(tile.getPlayer()), tile(&tile) {}

bool TileConditionParameters::matches(const Condition& condition, const Player* askingPlayer) const
{
    return condition.matchesTile(*this, askingPlayer);
}

UnitConditionParameters::UnitConditionParameters(const Unit& unit) : tile(unit.findTile()), unit(&unit) {}

bool UnitConditionParameters::matches(const Condition& condition, const Player* askingPlayer) const
{
    return condition.matchesUnit(*this, askingPlayer);
}

const Tile& UnitConditionParameters::getTile() const
{
    FERUN_ASSERT(tile);
    return *tile;
}

bool WeaponConditionParameters::matches(const Condition& condition, const Player* askingPlayer) const
{
    return condition.matchesWeapon(*this, askingPlayer);
}

bool UniversalConditionParameters::matches(const Condition&, const Player*) const { return true; }

const UniversalConditionParameters& UniversalConditionParameters::getInstance()
{
    static const UniversalConditionParameters instance;
    return instance;
}

} // namespace brennix::world
