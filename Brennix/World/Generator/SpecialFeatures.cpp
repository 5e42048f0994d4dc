#include "Brennix/World/Generator/SpecialFeatures.h"

#include "Brennix/World/Type/Map/FeatureCategory.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Condition/TileSelector.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Random.h"

#include <algorithm>
#include <array>
#include <string>

namespace brennix::world::generator {

namespace {

// Dry land among land, away from the edge, with nothing standing on it yet; tiles among more
// land score higher.
class SpecialFeatureTileSelector : public CenterBiasedTileSelector {
public:
    explicit SpecialFeatureTileSelector(World& world) : CenterBiasedTileSelector(world) { rescoringMasked = false; }

    double getScore(const Tile& tile) const override
    {
        return CenterBiasedTileSelector::getScore(tile) * static_cast<double>(countLand(tile)) / 6.0;
    }

    bool isExcluded(const Tile& tile) const override
    {
        return tile.isOnMapEdge() || tile.getLevel() < 2 || tile.getUnit() != nullptr ||
               tile.getFeatureByCategory(FeatureCategory::Building) != nullptr ||
               tile.getFeatureByCategory(FeatureCategory::Resource) != nullptr ||
               tile.getFeatureByCategory(FeatureCategory::River) != nullptr || countLand(tile) < 3;
    }

private:
    static std::uint32_t countLand(const Tile& tile)
    {
        const auto& ring = tile.getNeighborsInRangeCached(1);
        return static_cast<std::uint32_t>(
            std::count_if(ring.begin(), ring.end(), [](const Tile* near) { return near->getLevel() >= 2; }));
    }
};

// In byte order of the names, 100 each.
const std::array<const char*, 7> specialResources = {"DrolPasture",          "FermentationPool", "OreField",
                                                     "PromethiumRelayPipes", "Shard",            "SkullAltar",
                                                     "TisarLeaf"};

} // namespace

void SpecialFeatures::generate()
{
    SpecialFeatureTileSelector selector(world);
    selector.initialize();
    const std::uint32_t ruins = std::max(getRoundedCount("ruinsOfTeskDensities"), 3u);
    const std::uint32_t encampments = std::max(getRoundedCount("mabbrinTraderEncampmentDensities"), 1u);
    const std::uint32_t resources = getRoundedCount("specialResourceDensities");
    const auto place = [&](std::uint32_t count, auto name) {
        for (std::uint32_t placed = 0; placed < count; ++placed) {
            Tile* tile = selector.select();
            if (tile == nullptr) {
                return;
            }
            placeFeature(*tile, name());
        }
    };
    place(ruins, [] { return std::string("Ruin"); });
    place(encampments, [] { return std::string("MabbrinTraderEncampment"); });
    place(resources, [] {
        const auto drawn = ferun::core::Random::getInt(0u, 100u * specialResources.size() - 1);
        return std::string(specialResources[drawn / 100]);
    });
    world.getTileManager().forEach([this](Tile& tile) {
        if (tile.getFeatureByCategory(FeatureCategory::Resource) != nullptr) {
            placeFeature(tile, "Outpost");
        }
    });
}

} // namespace brennix::world::generator
