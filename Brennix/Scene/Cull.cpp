#include "Brennix/Scene/Cull.h"

#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/Tile.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/Camera.h"

#include <algorithm>
#include <cmath>

namespace brennix::scene {

using ferun::core::Vector;

namespace {

float dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

} // namespace

Cull::Cull(Scene& scene) : ferun::scene::Component(&scene), gameScene(scene)
{
    groundOutline.fill(Vector(0, 0, 0, 1));
    addUpdateQueue(scene.getUpdateQueueManager().get("Serial"));
}

Cull::~Cull() = default;

void Cull::update(double)
{
    frustum.update(gameScene.getSceneCamera());
    world::World& world = gameScene.getWorld();
    const world::TileManager& worldTiles = world.getTileManager();
    inView.assign(worldTiles.getAllocatedSize(), false);

    const ferun::core::Box& bounds = frustum.getBounds();
    const std::vector<Vector>& centers = frustum.getCenters();
    const std::vector<Vector>& normals = frustum.getNormals();
    // The box of a camera far off the map is cut to the grid before any loop.
    const float columns = worldTiles.getWidth();
    const float rows = worldTiles.getHeight();
    const float firstColumn = std::max(std::floor(bounds.getMin().x / 256), 0.0f);
    const float lastColumn = std::min(std::ceil(bounds.getMax().x / 256), columns - 1);
    const float firstRow = std::max(std::floor(bounds.getMin().y / 222), 0.0f);
    const float lastRow = std::min(std::ceil(bounds.getMax().y / 222), rows - 1);
    for (float row = firstRow; row <= lastRow; ++row) {
        for (float column = firstColumn; column <= lastColumn; ++column) {
            const world::Tile* tile = worldTiles.getTile(Vector(column, row, 0, 1));
            if (tile == nullptr || tile->getID() >= inView.size()) {
                continue;
            }
            bool shown = true;
            for (std::size_t plane = 0; plane < centers.size() && shown; ++plane) {
                const Vector& position = tile->getPosition();
                const Vector offset(position.x - centers[plane].x, position.y - centers[plane].y,
                                    position.z - centers[plane].z, 0);
                const float length = std::sqrt(dot(normals[plane], normals[plane]));
                shown = length <= 0 || dot(offset, normals[plane]) / length <= margin;
            }
            inView[tile->getID()] = shown;
        }
    }

    const world::Player* player = world.findControlledPlayer();
    for (std::uint32_t index = 0; index < inView.size(); ++index) {
        Tile* tile = gameScene.getTiles().find(index);
        if (tile == nullptr) {
            continue;
        }
        tile->setVisible(inView[index]);
        if (!inView[index] || player == nullptr) {
            continue;
        }
        const world::Tile& worldTile = tile->getWorldTile();
        const bool explored = player->hasExplored(worldTile);
        bool nearExplored = explored;
        for (const world::Tile* neighbor : worldTile.getNeighbors()) {
            nearExplored = nearExplored || (neighbor != nullptr && player->hasExplored(*neighbor));
        }
        tile->getLayer(3).setVisible(player->isVisible(worldTile));
        tile->getLayer(2).setVisible(explored);
        tile->getLayer(1).setVisible(nearExplored);
    }

    // Where the lines from the near corners to the far ones meet the map plane.
    const std::vector<Vector>& corners = frustum.getCorners();
    for (std::size_t corner = 0; corner < 4 && corner + 4 < corners.size(); ++corner) {
        const Vector& near = corners[corner];
        const Vector& far = corners[corner + 4];
        const float dz = far.z - near.z;
        const float t = dz != 0 ? -near.z / dz : 0;
        groundOutline[corner] = Vector(near.x + (far.x - near.x) * t, near.y + (far.y - near.y) * t, 0, 1);
    }
}

} // namespace brennix::scene
