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

// The unit's id (its id in a packet, the entities' empty id for none), and the unit of the
// world's unit manager that an id read from a packet names (null for the empty id, an unknown
// one and after a failed read).
std::uint32_t unitIDOf(const Unit& unit);
void encodeUnitID(ferun::core::Packet& packet, const Unit* unit);
void decodeUnitID(ferun::core::Packet& packet, Unit*& unit, const World& world);

} // namespace brennix::world
