#include "Brennix/World/Generator/Climates.h"

#include "Brennix/World/Type/Map/Climate.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Condition/TileSelector.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Random.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace brennix::world::generator {

namespace {

// Region centres stand inland: land whose neighbours are all land.
class InlandTileSelector : public CenterBiasedTileSelector {
public:
    explicit InlandTileSelector(World& world) : CenterBiasedTileSelector(world) { rescoringMasked = false; }

    bool isExcluded(const Tile& tile) const override
    {
        if (tile.getLevel() <= 1) {
            return true;
        }
        const auto& neighbors = tile.getNeighbors();
        return std::any_of(neighbors.begin(), neighbors.end(),
                           [](const Tile* neighbor) { return neighbor != nullptr && neighbor->getLevel() < 2; });
    }
};

const char* const densityLists[4] = {"arcticRegionDensities", "desertRegionDensities", "tropicalRegionDensities",
                                     "volcanicRegionDensities"};

std::string climateKey(std::size_t climate) { return "Regions/Climate" + std::to_string(climate); }

} // namespace

void Climates::generate()
{
    Climate& climate = world.getClimate();
    climate.clear();
    InlandTileSelector selector(world);
    selector.initialize();
    std::uint32_t regions = std::min(getRoundedCount("regionDensities"), maxRegions);

    ferun::core::Language& language = world.getLanguage();
    std::array<std::uint32_t, 4> nameCounts{};
    for (std::size_t k = 0; k < 4; ++k) {
        nameCounts[k] = language.getUnsignedInt(climateKey(k) + "NameCount");
    }
    std::array<double, 4> weights{};
    double total = 0.0;
    for (std::size_t k = 0; k < 4; ++k) {
        weights[k] = getModifier(densityLists[k]);
        total += weights[k];
    }
    if (!(total > 0.0)) {
        return;
    }
    std::array<double, 4> quotas{};
    for (std::size_t k = 0; k < 4; ++k) {
        quotas[k] = ferun::core::Random::getReal(0.0, 0.01) + static_cast<double>(regions) * weights[k] / total;
    }
    std::array<std::vector<std::uint32_t>, 4> pools;
    while (regions > 0) {
        Tile* tile = selector.select();
        if (tile == nullptr) {
            break;
        }
        const std::size_t k = static_cast<std::size_t>(std::max_element(quotas.begin(), quotas.end()) - quotas.begin());
        quotas[k] -= 1.0;
        std::vector<std::uint32_t>& pool = pools[k];
        if (pool.empty()) {
            std::vector<std::uint32_t> order(nameCounts[k]);
            for (std::uint32_t m = 0; m < nameCounts[k]; ++m) {
                order[m] = m;
            }
            while (!order.empty()) {
                pool.push_back(ferun::core::Random::getFromVector(order));
            }
        }
        const std::uint32_t name = ferun::core::Random::getFromVector(pool);
        ClimateSample sample;
        sample.position = tile->getPosition();
        (k == 0 ? sample.arctic : k == 1 ? sample.desert : k == 2 ? sample.tropical : sample.volcanic) = 1.0;
        climate.add(sample);
        tile->setLabel(language.get(climateKey(k) + "Name" + std::to_string(name), true));
        --regions;
    }
}

} // namespace brennix::world::generator
