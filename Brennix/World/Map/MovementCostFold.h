#pragma once

#include <utility>
#include <vector>

namespace brennix::world {

class Attribute;
class AttributeEffect;
class ModifierParameters;
class Tile;
class Unit;

// What entering a tile costs a unit, folded in two halves, always in this order: the tile's own
// modifier pass (its features, its traits, the areas of its neighbours' features), then the
// unit's (its type, its traits, its player's faction and traits). Tile::getMovementCost folds
// both at once. A path search weighs thousands of tiles for one unit, so it folds each half only
// as often as the numbers can differ: a tile's half once for every unit while the tile's
// modifier stamp stays, when isTileHalfShared says no unit can change it, and the unit's half
// once per search, replayed onto each tile's, when UnitHalf says no tile can change it. The same
// floating-point steps run in the same order either way, so the costs are the same to the bit.
class MovementCostFold {
public:
    // The accumulator after a tile's half: the unit's half goes on from here.
    struct TileHalf {
        double value = 1.0;
        double add = 0.0;
        double mult = 1.0;
        double min = 0.0;
        double max = 0.0;

        void take(const Attribute& cost);
        void restore(Attribute& cost) const;
    };

    // The unit's half of one search: the attribute effects it folded in, in order, each with the
    // rank fraction it was folded with.
    class UnitHalf {
    public:
        // Folds the unit's half once, as if the unit stood on the tile, and keeps what it folded.
        // The thread's random engine is left as it was.
        void record(Unit& unit, const Tile& tile);
        // The half asked no condition, which alone would read the tile the unit stands on, and
        // drew no random number: replaying it onto any tile's half gives what folding it there
        // gives.
        bool isShared() const { return shared; }
        void replay(Attribute& cost) const;
        std::size_t getEffectCount() const { return effects.size(); }

    private:
        bool shared = false;
        std::vector<std::pair<const AttributeEffect*, double>> effects;
    };

    // Both halves: the cost of entering the tile for the unit.
    static double get(const Tile& tile, Unit& unit);
    // The tile's half into the accumulator, under the unit's parameters.
    static void foldTile(const Tile& tile, Attribute& cost, const ModifierParameters& parameters);
    // The unit's half into the accumulator, under the unit's parameters set on the tile.
    static void foldUnit(Unit& unit, Attribute& cost, const ModifierParameters& parameters);
    // The tile's half reads nothing of the unit it is folded for but the rank fraction, which
    // every unit's parameters leave at -1: neither the tile nor its features hold a trait, and
    // every modifier the half asks, for the cost or for the radius of a neighbour's area, has no
    // conditions, no required upgrade and no random draws. Whatever changes this answer or the
    // half's numbers renews the tile's modifier stamp (TileManager::onModifiersChanged).
    static bool isTileHalfShared(const Tile& tile);
};

} // namespace brennix::world
