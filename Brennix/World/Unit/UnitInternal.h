#pragma once

#include <string>

// What the source files of Unit share and nothing else needs (the class's definitions are split
// over Unit.cpp and the Unit*.cpp files beside it, one file per concern). Include it only there.

namespace brennix::world {

class Unit;

namespace unitdetail {

// The trait that hands a unit to its source player while it lasts.
inline const std::string enslaved = "Enslaved";

// The gain is the unit's doing: its player sees it credited to the unit.
void announceGain(Unit& unit, const std::string& resource, double amount);

} // namespace unitdetail

} // namespace brennix::world
