#include "Brennix/World/Map/LineOfSight.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Type/UnitReadings.h"
#include "Brennix/World/Entity/WorldQueries.h"

#include <cmath>
#include <cstdint>

namespace brennix::world {

double LineOfSight::getEyeHeight(const Tile& tile, const Unit* unit)
{
    if (unit != nullptr) {
        if (unitHasTrait(*unit, trait::flyer)) {
            return 7.0;
        }
        if (unitHasTrait(*unit, trait::fortification)) {
            return tile.getLevel() + 1.0 + 1.5;
        }
    }
    return tile.getLevel() + 1.0;
}

LineOfSight::LineOfSight(const Tile& from, const Unit* viewer, double range)
    : from(from), tiles(tileManagerOf(from.getWorld())), gridWidth(tiles.getWidth()), gridHeight(tiles.getHeight()), range(range),
      eye(getEyeHeight(from, viewer))
{
}

void LineOfSight::trace(const Tile& target, const Unit* targetUnit, bool& visible, bool& explored) const
{
    const std::uint32_t distance = from.getDistance(target);
    if (static_cast<double>(distance) > range) {
        visible = false;
        explored = false;
        return;
    }
    if (distance <= 1) {
        visible = true;
        explored = true;
        return;
    }
    const ferun::core::Vector& position = from.getPosition();
    const ferun::core::Vector& end = target.getPosition();
    const float dx = end.x - position.x;
    const float dy = end.y - position.y;
    const float dz = end.z - position.z;
    const float sideLength = std::sqrt(dy * dy + dx * dx);
    const float offset = static_cast<float>(tileRowHeight) / 3.0f;
    const float sideX = dy / sideLength * offset;
    const float sideY = -dx / sideLength * offset;
    const ferun::core::Vector ray1(position.x - sideX, position.y - sideY, position.z, position.w);
    const ferun::core::Vector ray2(position.x + sideX, position.y + sideY, position.z, position.w);
    const double eyeA = eye;
    const double eyeB = getEyeHeight(target, targetUnit);
    visible = false;
    explored = false;
    double budget1 = range;
    double budget2 = range;
    const auto sample = [&](const ferun::core::Vector& start, float fraction, double height, double& budget) {
        if (budget <= 0.0) {
            return;
        }
        const ferun::core::Vector point(start.x + dx * fraction, start.y + dy * fraction, start.z + dz * fraction, start.w);
        const Tile* obstacle = tiles.getTileAt(point, gridWidth, gridHeight);
        if (obstacle == nullptr) {
            budget -= 1.0;
            return;
        }
        double obstacleHeight = obstacle->getLevel();
        if (eyeA == eyeB) {
            obstacleHeight -= 0.5;
        }
        if (obstacle->isBlockingSight() && obstacle != &target) {
            obstacleHeight += 1.5;
        }
        budget = obstacleHeight >= height ? 0.0 : budget - 1.0;
    };
    for (std::uint32_t step = 1; step <= distance; ++step) {
        if (step == distance) {
            explored = true;
            visible = !target.isBlockingSight() || eyeB > target.getLevel() + 1.0;
            return;
        }
        const double fraction = static_cast<double>(step) / distance;
        const double height = (eyeB - eyeA) * fraction + eyeA;
        sample(ray1, static_cast<float>(fraction), height, budget1);
        sample(ray2, static_cast<float>(fraction), height, budget2);
        if (budget1 <= 0.0 && budget2 <= 0.0) {
            return;
        }
    }
}

} // namespace brennix::world
