#pragma once

#include <array>
#include <cstddef>

namespace brennix::world {

class Player;
class Tile;

// What a tile's own modifier pass gives each kind of yield, and a player's yield read off it.
// Tile::getResourceYield folds the pass for the kinds the player's faction uses and weighs them
// here; a tile whose pass reads nothing but what its modifier stamp follows (isShared) gives
// every player the same multipliers while the stamp stays, so the computer players' city-site
// surveys keep them from pass to pass and weigh them for each player, to the same bits.
class TileYieldTerms {
public:
    // Energy, food, influence, loyalty, ore, production, requisitions and research: the kinds in
    // the order a yield adds them, and the places of the masks below.
    static constexpr std::size_t kindCount = 8;

    // Whether the tile's pass for the yields reads only what its modifier stamp follows
    // (Tile::isFoldShared for every kind of yield).
    static bool isShared(const Tile& tile);

    // Every multiplier 1.
    TileYieldTerms() { multipliers.fill(1.0); }
    // Folds the tile's pass for every kind at once: each kind's figures are those of a pass for
    // that kind alone.
    explicit TileYieldTerms(const Tile& tile);
    // With the kinds the mask names (by place) folded and the others left at 1.
    TileYieldTerms(const Tile& tile, unsigned mask);

    // What a player makes of the terms: the kinds its faction uses (a mask by place)
    // and the weight its strategy gives each (production half).
    struct Weighing {
        unsigned used = 0;
        std::array<double, kindCount> weights{};
    };
    static Weighing getWeighing(const Player& player);

    // The yield of a tile whose level is 2 or more, with a deposit or wire weed on it or not, to
    // the player who weighs so: each kind used weighed and doubled on a deposit, averaged, and
    // halved on wire weed. 0 when the faction uses none.
    double getYield(const Weighing& weighing, bool deposit, bool wireWeed) const;

private:
    std::array<double, kindCount> multipliers;
};

} // namespace brennix::world
