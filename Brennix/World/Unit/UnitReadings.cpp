#include "Brennix/World/Type/UnitReadings.h"

#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

Player& unitPlayerOf(const Unit& unit) { return unit.getPlayer(); }

Player* findUnitPlayer(const Unit& unit) { return unit.findPlayer(); }

const UnitType* findUnitType(const Unit& unit) { return unit.findType(); }

const Attributable& unitAttributableOf(const Unit& unit) { return unit; }

Traitable& unitTraitableOf(Unit& unit) { return unit; }

const Traitable& unitTraitableOf(const Unit& unit) { return unit; }

bool unitHasTrait(const Unit& unit, const std::string& name) { return unit.hasTrait(name); }

Tile& unitTileOf(const Unit& unit) { return unit.getTile(); }

Tile* findUnitTile(const Unit& unit) { return unit.findTile(); }

void setUnitTile(Unit& unit, Tile* tile) { unit.setTile(tile); }

void onUnitTileEntered(Unit& unit, Tile& tile) { unit.onTileEntered(tile); }

void onUnitTileLeft(Unit& unit, Tile& tile) { unit.onTileLeft(tile); }

bool unitCanEnter(const Unit& unit, const Tile& tile, bool respectVisibility, bool allowBoarding, bool controlledView)
{
    return unit.canEnter(tile, respectVisibility, allowBoarding, controlledView);
}

action::Action* findUnitCurrentAction(const Unit& unit) { return unit.getCurrentOrder().findAction(); }

bool isUnitDead(const Unit& unit) { return unit.isDead(); }

double unitHitpointsOf(const Unit& unit) { return unit.getHitpoints(); }

double unitMovementOf(const Unit& unit) { return unit.getMovement(); }

bool isUnitImmobile(const Unit& unit) { return unit.isImmobile(); }

bool unitHasWeapons(const Unit& unit) { return !unit.getWeapons().empty(); }

bool unitHasEnabledWeapon(const Unit& unit) { return unit.hasEnabledWeapon(); }

bool isUnitVisibleTo(const Unit& unit, const Player& player) { return unit.isVisibleTo(player); }

bool isUnitAttackableBy(const Unit& unit, const Player& player, bool controlledView)
{
    return unit.isAttackableBy(player, controlledView);
}

bool isUnitCapturableBy(const Unit& unit, const Player& player, bool controlledView)
{
    return unit.isCapturableBy(player, controlledView);
}

std::uint32_t unitIDOf(const Unit& unit) { return unit.getID(); }

void encodeUnitID(ferun::core::Packet& packet, const Unit* unit) { packet.encodeEntityID(unit); }

void decodeUnitID(ferun::core::Packet& packet, Unit*& unit, const World& world)
{
    packet.decodeEntity(unit, unitManagerOf(world));
}

} // namespace brennix::world
