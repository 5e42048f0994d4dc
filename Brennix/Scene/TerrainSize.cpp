#include "Brennix/Scene/TerrainSize.h"

#include "Brennix/World/World.h"
#include "Brennix/World/WorldParameters.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"

#include <algorithm>
#include <cmath>

namespace brennix::scene {

TerrainSize TerrainSize::of(const world::World& world)
{
    const ferun::core::Vector& dimension = world.getWorldParameters().getSizes().getActive().getDimension();
    // Sizes come from data and saves: a negative or absurd one must not become a huge count.
    const auto side = [](float value) {
        if (!(value > 0.0f)) {
            return 0.0;
        }
        return std::min<double>(std::floor(value), 1e9);
    };
    const double width = side(dimension.x);
    const double height = side(dimension.y);
    TerrainSize size;
    size.width = static_cast<std::uint32_t>(std::min<double>(width, ferun::core::limits::maxTerrainTiles));
    size.height = static_cast<std::uint32_t>(std::min<double>(height, ferun::core::limits::maxTerrainTiles));
    if (size.width != width || size.height != height) {
        FERUN_LOG_WARNING("The map of " + std::to_string(static_cast<std::uint64_t>(width)) + " x " +
                          std::to_string(static_cast<std::uint64_t>(height)) + " tiles is drawn as " +
                          std::to_string(size.width) + " x " + std::to_string(size.height) + ".");
    }
    return size;
}

} // namespace brennix::scene
