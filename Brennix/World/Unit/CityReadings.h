#pragma once

#include <string>

namespace ferun::core {
class Packet;
}

namespace brennix::world {

class Attribute;
class City;
class ModifierParameters;
class Unit;
class World;

// What a unit's rules read of its city and the few changes they make to it: a headquarters unit
// founds, names and pays for its city and takes it down when it falls; a unit standing on a city's
// tile counts the city's modifiers among its surroundings'. Each answers or acts as the city's
// member (or the world's city manager's) of the same meaning. The units stand below the cities,
// so they declare these and the cities' folder defines them.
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

} // namespace brennix::world
