#pragma once

namespace brennix::world {

class Player;
class Unit;

// What the types read of a unit: a feature type asks its explore conditions about the player of
// the unit that would explore it. Answers as the unit's member of the same meaning. The types
// stand below the units, so they declare this and the units' folder defines it.
Player& unitPlayerOf(const Unit& unit);

} // namespace brennix::world
