#pragma once

#include "Brennix/World/Condition/TileSelector.h"

#include <functional>

namespace brennix::world::generator {

// A selector whose exclusion test (and, when given, score) a step passes in; without a score
// it keeps the plain or the centre-biased one.
class RuleTileSelector : public CenterBiasedTileSelector {
public:
    using Exclusion = std::function<bool(const Tile&)>;
    using Score = std::function<double(const Tile&)>;

    RuleTileSelector(World& world, Exclusion excluded, bool centerBiased = false, Score scored = {})
        : CenterBiasedTileSelector(world), excluded(std::move(excluded)), scored(std::move(scored)),
          centerBiased(centerBiased)
    {
        rescoringMasked = false;
    }

    double getScore(const Tile& tile) const override
    {
        if (scored) {
            return scored(tile);
        }
        return centerBiased ? CenterBiasedTileSelector::getScore(tile) : TileSelector::getScore(tile);
    }
    bool isExcluded(const Tile& tile) const override { return excluded(tile); }

private:
    Exclusion excluded;
    Score scored;
    bool centerBiased;
};

} // namespace brennix::world::generator
