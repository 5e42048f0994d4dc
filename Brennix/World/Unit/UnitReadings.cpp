#include "Brennix/World/Type/UnitReadings.h"

#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Packet.h"

#include <list>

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

double unitMovementMaxOf(const Unit& unit) { return unit.getMovementMax(); }

bool unitCrossesLowTiles(const Unit& unit) { return unit.crossesLowTiles(); }

bool unitIgnoresZonesOfControl(const Unit& unit)
{
    return unit.getAttributeValue<attribute::IgnoreZoneOfControl>(0.0) != 0.0;
}

bool unitHasMeleeWeapon(const Unit& unit) { return unit.hasMeleeWeapon(); }

std::uint32_t unitRangeMaxOf(const Unit& unit) { return unit.getRangeMax(); }

std::uint32_t unitRangeMinOf(const Unit& unit) { return unit.getRangeMin(); }

bool unitCanAttack(const Unit& unit, const Tile& from, const Unit* target, const Tile& targetTile, bool meleeOnly,
                   bool requireVisible)
{
    return unit.canAttack(from, target, targetTile, meleeOnly, requireVisible);
}

bool unitCanCaptureUnit(const Unit& unit, const Tile& from, const Unit* target, const Tile& targetTile)
{
    return unit.canCaptureUnit(from, target, targetTile);
}

double unitExpectedDamageOf(const Unit& unit, const Tile& from, const Unit& target, const Tile& targetTile,
                            bool controlledView)
{
    return unit.getExpectedDamage(from, target, targetTile, controlledView);
}

Unit* findUnitTransport(const Unit& unit) { return unit.getTransport(); }

bool unitCanEmbark(const Unit& unit, const Unit& transport) { return unit.canEmbark(transport); }

action::Actions& unitActionsOf(const Unit& unit) { return unit.getActions(); }

Tile* findUnitQueuedOrderTarget(const Unit& unit)
{
    const std::list<Order>& orders = unit.getOrders();
    return orders.empty() ? nullptr : orders.front().target;
}

bool findUnitNextOrder(const Unit& unit, action::Action*& action, Tile*& target)
{
    const Order* next = unit.getNextOrder();
    action = next != nullptr ? next->action : nullptr;
    target = next != nullptr ? next->target : nullptr;
    return next != nullptr;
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
