#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace brennix::world {

class Tile;
class World;

// Picks tiles one after another by score: every tile gets an exclusion test and a score once,
// then each pick takes the best tile left and lowers the scores of the tiles near it, so picks
// spread over the map. Every draw comes from the calling thread's random engine in tile id
// order, so a seeded generation picks the same tiles every time.
class TileSelector {
public:
    explicit TileSelector(World& world) : world(world) {}
    TileSelector(const TileSelector&) = delete;
    TileSelector& operator=(const TileSelector&) = delete;
    virtual ~TileSelector() = default;

    // One entry per tile slot in id order: its exclusion, then its score.
    void initialize();

    // The best tile not excluded (the lowest id on equal scores), now excluded; null when none
    // is left. After the first pick every tile still free is first rescored against the
    // previous one.
    Tile* select();
    // The start tile, then up to count tiles in all, always the cheapest queued one: the
    // neighbours of a taken tile that are neither excluded nor queued join the queue at their
    // distance to the start times a factor drawn from [0.75, 1.25). Every taken tile is excluded.
    std::vector<Tile*> selectCluster(Tile& start, std::uint32_t count);

    bool isMasked(const Tile& tile) const;
    void setMasked(const Tile& tile, bool masked);

    // Tiles that were not excluded when the selector was initialised.
    std::uint32_t getUnmaskedCount() const { return unmaskedCount; }
    World& getWorld() const { return world; }

protected:
    // Uniform [0.99, 1): ties break at random.
    virtual double score(const Tile& tile);
    virtual bool exclusion(const Tile&) { return false; }
    // min(score, r x (1 - 1 / d)), d the distance to the last pick and r from [0.99, 1); the
    // last pick itself falls to minus infinity.
    virtual double rescore(double current, const Tile& tile, const Tile& lastPick);

private:
    struct Entry {
        bool excluded = true;
        double score = -std::numeric_limits<double>::infinity();
        Tile* tile = nullptr;
    };

    std::vector<Entry> scores;
    std::uint32_t unmaskedCount = 0;
    Tile* lastPick = nullptr;
    World& world;
};

// Prefers tiles away from the map edge: the plain score times 0.75 for each step closer than
// three tiles to the edge.
class CenterBiasedTileSelector : public TileSelector {
public:
    using TileSelector::TileSelector;

protected:
    double score(const Tile& tile) override;
};

} // namespace brennix::world
