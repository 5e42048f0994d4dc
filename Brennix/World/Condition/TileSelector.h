#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace brennix::world {

class Player;
class Tile;
class World;

// Picks tiles of the whole map one after another: each time the best-scored tile still free,
// and every pick lowers the scores around it, so consecutive picks spread apart. A short-lived
// local: construct, initialize once, then select (or selectRegion) as often as tiles are needed.
// Every draw comes from the calling thread's random engine in a fixed order, so the same seed
// and the same calls give the same picks.
class TileSelector {
public:
    struct Entry {
        bool masked = false;
        double score = 0.0;
        Tile* tile = nullptr;
        // The tile's axial coordinates, copied so that a pick's pass over every entry measures
        // distances without reading the tiles.
        std::int32_t axialQ = 0;
        std::int32_t axialR = 0;
    };

    static constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();

    explicit TileSelector(World& world) : world(world) {}
    TileSelector(const TileSelector&) = delete;
    TileSelector& operator=(const TileSelector&) = delete;
    virtual ~TileSelector() = default;

    // The tile's initial score: a draw in [0.99, 1).
    virtual double getScore(const Tile& tile) const;
    // The tile starts masked.
    virtual bool isExcluded(const Tile& tile) const = 0;
    // After lastTile was picked: the score falls to at most draw x (1 - 1 / distance) (minus
    // infinity on the tile itself, 0 next to it). One draw on every call. No selector replaces
    // the rule, so select applies it without a call per entry.
    virtual void rescore(double& score, const Tile& tile, const Tile& lastTile) const final;

    // One entry per tile slot of the world, each masked and scored (the mask asked first).
    void initialize();
    // The next pick (masked from now on), or null when every entry is masked.
    Tile* select();
    // A connected region of up to count tiles grown from the start, nearest first with some
    // randomness, in the order taken; the tiles are masked.
    std::vector<Tile*> selectRegion(Tile& start, int count);
    // Assert "tile.getID() < scores.size()".
    bool isMasked(const Tile& tile) const;
    void setMasked(const Tile& tile, bool masked);

    std::uint32_t getUnmaskedCount() const { return unmaskedCount; }
    std::uint32_t getLastSelected() const { return lastSelected; }
    const std::vector<Entry>& getScores() const { return scores; }
    World& getWorld() const { return world; }

    bool maskingEnabled = true;
    bool scoringEnabled = true;
    // select rescores masked entries too, one draw each. The world generator's selectors turn
    // it off (only free tiles draw), which its seeded maps were drawn with: a seed keeps its map.
    bool rescoringMasked = true;

private:
    std::uint32_t unmaskedCount = 0;
    std::uint32_t lastSelected = none;
    std::vector<Entry> scores;
    // 1 - 1 / distance for every distance two entries can be apart (minus infinity at 0), worked
    // out once per initialize instead of a division per entry and pick; the same expression, so
    // the same value.
    std::vector<double> distanceFactors;
    // selectRegion's keys by tile slot, valid where the slot carries the current region's
    // stamp, so growing a region clears nothing.
    std::vector<float> regionKeys;
    std::vector<std::uint32_t> regionStamps;
    std::uint32_t regionStamp = 0;
    World& world;
};

// Scores tiles away from the map's edge higher: x 0.421875 on the outermost ring, 0.5625 and
// 0.75 on the next two, 1 from the fourth ring inward.
class CenterBiasedTileSelector : public TileSelector {
public:
    using TileSelector::TileSelector;

    double getScore(const Tile& tile) const override;

    static double getEdgeFactor(const Tile& tile);
};

// Scores tiles higher the closer their distance to the nearest centre tile comes to the
// preferred distance: the factor halves for every preferred distance of difference.
class ProximityTileSelector : public CenterBiasedTileSelector {
public:
    ProximityTileSelector(World& world, const std::vector<Tile*>& centerTiles)
        : CenterBiasedTileSelector(world), centerTiles(centerTiles)
    {
    }

    double getScore(const Tile& tile) const override;

    double preferredDistance = 8.0;

protected:
    const std::vector<Tile*>& getCenterTiles() const { return centerTiles; }

private:
    std::vector<Tile*> centerTiles;
};

// Near the tiles of one player's cities, in the order of the world's city list.
class NearCityTileSelector : public ProximityTileSelector {
public:
    explicit NearCityTileSelector(Player& player);

    Player& getPlayer() const { return *player; }

private:
    Player* player;
};

} // namespace brennix::world
