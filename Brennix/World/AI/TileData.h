#pragma once

#include <cstdint>
#include <limits>

namespace brennix::world {

class Tile;
class Unit;

namespace ai {

// What a computer player's last strategy pass learnt of one tile: the strengths on and around
// it, how safe and how interesting it is, and what it is worth to settle or gather on. Written
// only by the player's strategy update; read by scoring and path searches while no update runs.
struct TileData {
    // 0 where attacking is ruled out (a neutral gate that an allied faction will settle on).
    double targetable = 1.0;
    // 1 / (1 + the threat against the tile) when enemies are near, else 1; a move's caution
    // multiplies by it, so a tile not yet looked at counts as safe.
    double safety = 1.0;
    // 1 where the player can take the tile's outpost unopposed.
    double outpostValue = 0.0;
    double citySiteScore = 0.0;
    // The attackable enemy on the tile, remembered while the tile is out of sight.
    double enemyStrength = 0.0;
    // enemyStrength of the tile and of the explored tiles within 4 of it.
    double enemyStrengthNearby = 0.0;
    // How much exploring around the tile is worth.
    double explorationValue = 0.0;
    // How good the tile is as a safe gathering point near the front; 0 where it is not safe.
    double stagingValue = 0.0;
    // Closeness to the tiles that allied players marked (1 when none is marked); every move's
    // score is multiplied by it.
    double markProximity = 1.0;
    // Worth a look: an outpost, something to explore, enemies near, or a unit to capture beside it.
    bool needsAttention = false;
    // A healthy allied unit on the tile.
    double ownStrength = 0.0;
    // ownStrength of the tile and of the explored tiles within 4 of it.
    double ownStrengthNearby = 0.0;
    // The tile carries the player's own synapse link.
    bool synapseLinked = false;
    Tile* tile = nullptr;
    // The id of the first of the player's units (in unit order) whose move is under way to the
    // tile; noClaimant when none is.
    std::uint32_t claimant = noClaimant;

    static constexpr std::uint32_t noClaimant = std::numeric_limits<std::uint32_t>::max();

    // Another unit of the player is already on its way there.
    bool isClaimed(const Unit& unit) const;
    // stagingValue, but 0 for a unit driven by instinct off the player's synapse link.
    double getStagingValue(const Unit& unit) const;
    // The same: a damaged unit rests where it would gather.
    double getHealingScore(const Unit& unit) const { return getStagingValue(unit); }
};

} // namespace ai
} // namespace brennix::world
