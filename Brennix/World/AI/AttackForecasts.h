#pragma once

#include "Brennix/World/Unit/Weapon.h"

#include <cstdint>
#include <vector>

namespace brennix::world {

class Tile;
class Unit;

namespace action {
class Attack;
}

namespace ai {

// What a unit's attacks would do to the targets around the tiles its moves are scored for, kept
// by the worker that scores them while the order agent scores: a unit's many moves ask about the
// same few targets from many tiles. The forecasts of a target (everything its expected damage
// needs but the tile attacked from) are worked out the first time, and each tile then asks only
// its lines of fire. The world stands still while the agent scores, and a worker forgets all it
// kept when its scoring moves on to another unit and when the scoring ends, so every score is the
// one the unit's own attack gives.
class AttackForecasts {
public:
    // Opens the calling worker's forecasts for the scoring of one pass, and forgets them after.
    class Scope {
    public:
        Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope();
    };

    // The calling worker's forecasts while a scope is open; null elsewhere.
    static AttackForecasts* find();

    // The attack's getTargetScore(from, targetTile).
    double getTargetScore(const action::Attack& attack, const Tile& from, const Tile& targetTile);
    // The unit's getRangeMax and getRangeMin.
    std::uint32_t getRangeMax(const Unit& unit);
    std::uint32_t getRangeMin(const Unit& unit);

private:
    struct Armed {
        const Weapon* weapon;
        Weapon::Forecast forecast;
    };

    // Forgets what was kept about another unit.
    void select(const Unit& unit);
    void forget();

    const Unit* attacker = nullptr;
    bool rangesKnown = false;
    std::uint32_t rangeMax = 0;
    std::uint32_t rangeMin = 0;
    // By the target's tile id: the stamp of the unit whose forecasts start there, and where.
    std::vector<std::uint32_t> stamps;
    std::vector<std::uint32_t> starts;
    std::uint32_t stamp = 0;
    // Each target's forecasts, one per enabled weapon in the unit's order, one target after another.
    std::vector<Armed> forecasts;
};

} // namespace ai
} // namespace brennix::world
