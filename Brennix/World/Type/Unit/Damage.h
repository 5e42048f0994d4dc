#pragma once

namespace brennix::world {

class Unit;
class Weapon;

// One hitpoint change of a fight: the unit credited with it (none when the weapon has no unit),
// the weapon that caused it, the unit whose hitpoints change and the hitpoints taken (a negative
// amount heals).
struct Damage {
    Unit* source = nullptr;
    const Weapon* sourceWeapon = nullptr;
    Unit* unit = nullptr;
    double amount = 0.0;
};

} // namespace brennix::world
