#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace brennix::world {

class Unit;
class UnitManager;

namespace ai {

// The strength of each unit (its current value with its cargo's) during one pass of the
// computer players. Every player's strategy asks it of every unit on the map, for its main enemy,
// its front and its tile records, and the world stands still while a pass runs, so each unit's
// strength is worked out once for all of them. Workers may ask at the same time; two that ask
// first both work out the same figure.
class UnitStrengths {
public:
    // While a scope is open on a thread, the strategy's steps on that thread read the pass's
    // strengths.
    class Scope {
    public:
        explicit Scope(UnitStrengths& strengths);
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope();

    private:
        UnitStrengths* previous;
    };

    // Forgets every strength and makes room for the units; never while a pass asks.
    void reset(const UnitManager& units);
    double get(const Unit& unit);
    // The pass's strength of the unit where a scope is open on this thread, else the unit's own.
    static double of(const Unit& unit);

private:
    struct Entry {
        // The pass the strength belongs to; another pass's reads as unknown.
        std::atomic<std::uint32_t> generation{0};
        std::atomic<std::uint64_t> bits{0};
    };

    // By unit id.
    std::unique_ptr<Entry[]> entries;
    std::size_t count = 0;
    std::size_t allocated = 0;
    // The pass's mark, from 1; 0 is no pass's.
    std::uint32_t generation = 0;
};

} // namespace ai
} // namespace brennix::world
