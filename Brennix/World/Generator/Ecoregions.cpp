#include "Brennix/World/Generator/Ecoregions.h"

#include "Brennix/World/Type/Map/Climate.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Condition/TileSelector.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Random.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace brennix::world::generator {

namespace {

class LandTileSelector : public TileSelector {
public:
    explicit LandTileSelector(World& world) : TileSelector(world) { rescoringMasked = false; }

    bool isExcluded(const Tile& tile) const override { return tile.getLevel() < 2; }
};

} // namespace

void Ecoregions::generate()
{
    LandTileSelector selector(world);
    selector.initialize();
    std::uint32_t remaining = selector.getUnmaskedCount();
    while (remaining > 0) {
        Tile* tile = selector.select();
        if (tile == nullptr) {
            break;
        }
        const ClimateSample climate = world.getClimate().getClimateAt(tile->getPosition());
        // In name order, so the running sum walks the same way everywhere.
        const std::array<std::pair<const char*, std::uint64_t>, 6> choices{{
            {"Arctic", static_cast<std::uint64_t>(1000.0 * climate.arctic)},
            {"Desert", static_cast<std::uint64_t>(1000.0 * climate.desert)},
            {"Grassland", static_cast<std::uint64_t>(1100.0 * climate.tropical + 100.0 * climate.mixed)},
            {"Savanna", static_cast<std::uint64_t>(100.0 * climate.desert + 100.0 * climate.mixed)},
            {"Tundra", static_cast<std::uint64_t>(100.0 * climate.mixed + 100.0 * climate.arctic)},
            {"Volcanic", static_cast<std::uint64_t>(1000.0 * climate.volcanic)},
        }};
        std::uint64_t total = 0;
        for (const auto& choice : choices) {
            total += choice.second;
        }
        const char* chosen = choices[4].first;
        if (total > 0) {
            const std::uint64_t drawn = ferun::core::Random::getInt(std::uint64_t(0), total - 1);
            std::uint64_t sum = 0;
            for (const auto& [name, weight] : choices) {
                sum += weight;
                if (drawn < sum) {
                    chosen = name;
                    break;
                }
            }
        }
        const std::uint32_t size = ferun::core::Random::getInt(1u, 4u);
        const std::vector<Tile*> cluster = selector.selectRegion(*tile, static_cast<int>(std::min(remaining, size)));
        for (Tile* taken : cluster) {
            placeFeature(*taken, chosen);
        }
        remaining -= static_cast<std::uint32_t>(cluster.size());
    }
}

} // namespace brennix::world::generator
