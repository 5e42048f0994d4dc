#pragma once

#include <cstdint>
#include <string>

namespace ferun::core {
class Packet;
}

namespace brennix::world {

class Attributable;
class Player;
class Tile;
class Traitable;
class Unit;
class UnitType;
class World;
namespace action {
class Action;
class Actions;
}

// What the folders below the units read of a unit, and the few changes their rules make to one:
// a feature type asks its explore conditions about the player of the unit that would explore it;
// the map's tiles hold their unit, pass it their traits, save its id and weigh it for sight,
// reach, capture and the zone of control; the path searches read the moving unit. Each answers
// or acts as the unit's member (or the world's unit manager's) of the same meaning. The types and
// the map stand below the units, so the types declare these and the units' folder defines them.
Player& unitPlayerOf(const Unit& unit);
Player* findUnitPlayer(const Unit& unit);
// The unit's type (null for none) and its bases: its attributes and its traits.
const UnitType* findUnitType(const Unit& unit);
const Attributable& unitAttributableOf(const Unit& unit);
Traitable& unitTraitableOf(Unit& unit);
const Traitable& unitTraitableOf(const Unit& unit);
bool unitHasTrait(const Unit& unit, const std::string& name);

// Its tile (null for none; the reference asserts it) and its moves onto and off tiles.
Tile& unitTileOf(const Unit& unit);
Tile* findUnitTile(const Unit& unit);
void setUnitTile(Unit& unit, Tile* tile);
void onUnitTileEntered(Unit& unit, Tile& tile);
void onUnitTileLeft(Unit& unit, Tile& tile);
bool unitCanEnter(const Unit& unit, const Tile& tile, bool respectVisibility, bool allowBoarding, bool controlledView);
// The action of its current order (null for none).
action::Action* findUnitCurrentAction(const Unit& unit);

// Its state as the map's rules see it.
bool isUnitDead(const Unit& unit);
double unitHitpointsOf(const Unit& unit);
double unitMovementOf(const Unit& unit);
bool isUnitImmobile(const Unit& unit);
bool unitHasWeapons(const Unit& unit);
bool unitHasEnabledWeapon(const Unit& unit);
bool isUnitVisibleTo(const Unit& unit, const Player& player);
bool isUnitAttackableBy(const Unit& unit, const Player& player, bool controlledView);
bool isUnitCapturableBy(const Unit& unit, const Player& player, bool controlledView);

// What the path searches read of the moving unit: its reach, its weapons and its range, the
// transport it rides and what it may board, and the first and next of its queued orders.
double unitMovementMaxOf(const Unit& unit);
bool unitCrossesLowTiles(const Unit& unit);
bool unitIgnoresZonesOfControl(const Unit& unit);
bool unitHasMeleeWeapon(const Unit& unit);
std::uint32_t unitRangeMaxOf(const Unit& unit);
std::uint32_t unitRangeMinOf(const Unit& unit);
bool unitCanAttack(const Unit& unit, const Tile& from, const Unit* target, const Tile& targetTile, bool meleeOnly,
                   bool requireVisible);
bool unitCanCaptureUnit(const Unit& unit, const Tile& from, const Unit* target, const Tile& targetTile);
double unitExpectedDamageOf(const Unit& unit, const Tile& from, const Unit& target, const Tile& targetTile,
                            bool controlledView);
Unit* findUnitTransport(const Unit& unit);
bool unitCanEmbark(const Unit& unit, const Unit& transport);
action::Actions& unitActionsOf(const Unit& unit);
// The target of the first queued order (null for none or an order without one), and the action
// and target of the next order that is no move (the first order when all are moves); false and
// nulls without orders.
Tile* findUnitQueuedOrderTarget(const Unit& unit);
bool findUnitNextOrder(const Unit& unit, action::Action*& action, Tile*& target);

// The unit's id (its id in a packet, the entities' empty id for none), and the unit of the
// world's unit manager that an id read from a packet names (null for the empty id, an unknown
// one and after a failed read).
std::uint32_t unitIDOf(const Unit& unit);
void encodeUnitID(ferun::core::Packet& packet, const Unit* unit);
void decodeUnitID(ferun::core::Packet& packet, Unit*& unit, const World& world);

} // namespace brennix::world
