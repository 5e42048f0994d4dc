#pragma once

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
    // 1 / (1 + the threat against the tile) when enemies are near, else 1.
    double safety = 0.0;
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
    // Closeness to the tiles that allied players marked (1 when none is marked).
    double markProximity = 0.0;
    // Worth a look: an outpost, something to explore, enemies near, or a unit to capture beside it.
    bool needsAttention = false;
    // A healthy allied unit on the tile.
    double ownStrength = 0.0;
    // ownStrength of the tile and of the explored tiles within 4 of it.
    double ownStrengthNearby = 0.0;
    // The tile carries the player's own synapse link.
    bool synapseLinked = false;
    Tile* tile = nullptr;

    // stagingValue, but 0 for a unit driven by instinct off the player's synapse link.
    double getStagingValue(const Unit& unit) const;
    // The same: a damaged unit rests where it would gather.
    double getHealingScore(const Unit& unit) const { return getStagingValue(unit); }
};

} // namespace ai
} // namespace brennix::world
