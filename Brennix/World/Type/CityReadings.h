#pragma once

#include <cstdint>
#include <string>

namespace ferun::core {
class Packet;
}

namespace brennix::world {

class Attribute;
class Building;
class City;
class ModifierParameters;
class Player;
class Tile;
class Traits;
class Unit;
class World;

// What the map's and the units' rules read of a city and its buildings, and the few changes they
// make to them: a tile holds its city and buildings, saves their ids and hints at the city's
// traits; a headquarters unit founds, names and pays for its city and takes it down when it
// falls; a unit standing on a city's tile counts the city's modifiers among its surroundings'.
// Each answers or acts as the member of the city, the building or the world's city or building
// manager of the same meaning. The map and the units stand below the cities, so the types declare
// these and the cities' folder defines them.

// The city's tile (null for none; the reference asserts it), the radius of the tiles it may
// acquire, its player and its traits.
Tile* findCityTile(const City& city);
Tile& cityTileOf(const City& city);
std::uint32_t cityRadiusOf(const City& city);
void setCityTile(City& city, Tile* tile);
Player& cityPlayerOf(const City& city);
Player* findCityPlayer(const City& city);
Traits& cityTraitsOf(const City& city);

// Its headquarters unit (null for none).
Unit* findCityHeadquartersUnit(const City& city);
void setCityHeadquartersUnit(City& city, Unit* unit);
// The city's change of name: what City::setName answers.
int setCityName(City& city, const std::string& name);
void modifyThroughCity(const City& city, Attribute& attribute, const ModifierParameters& parameters);
// The sum of the production costs of the city's constructed buildings, each under its own
// modifier parameters, in the city's order of buildings.
double constructedBuildingsProductionCostOf(const City& city);
// Removes the city from the world's city manager, which destroys it.
void destroyCity(World& world, const City& city);
// The city's id in a packet (the entities' empty id for none), and the city of the world's city
// manager that an id read from a packet names (null for the empty id, an unknown one and after a
// failed read).
void encodeCityID(ferun::core::Packet& packet, const City* city);
void decodeCityID(ferun::core::Packet& packet, City*& city, const World& world);

// The building's tile (null for none), the slots it takes on it and its id.
Tile* findBuildingTile(const Building& building);
void setBuildingTile(Building& building, Tile* tile);
std::uint32_t buildingSlotsRequiredOf(const Building& building);
std::uint32_t buildingIDOf(const Building& building);
// The building's id in a packet, and the building of the world's building manager with an id
// (null for none).
void encodeBuildingID(ferun::core::Packet& packet, const Building* building);
Building* findBuildingByID(const World& world, std::uint32_t id);

} // namespace brennix::world
