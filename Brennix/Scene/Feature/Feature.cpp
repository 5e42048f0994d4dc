#include "Brennix/Scene/Feature/Feature.h"

#include "Brennix/Scene/Feature/FeatureManager.h"
#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/Tile.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/Tile.h"
#include "Ferun/Core/Math.h"
#include "Ferun/Scene/SimpleParticleSystem.h"
#include "Ferun/Video/Mesh.h"

#include <cmath>
#include <memory>

namespace brennix::scene::feature {

Feature::Feature(Scene& scene, const world::Feature& feature)
    : ferun::core::Entity(feature.getID()), worldFeature(feature), gameScene(scene)
{
}

Feature::~Feature() = default;

const world::Tile& Feature::getWorldTile() const { return worldFeature.getTile(); }

bool Feature::footprintContains(const ferun::video::Mesh& mesh, const ferun::core::Vector& point, float tolerance)
{
    const ferun::video::Vertices& vertices = mesh.getVertices();
    const std::uint32_t stride = vertices.getLayout().getSize();
    if (stride < 2) {
        return false;
    }
    const std::vector<float>& data = vertices.getData();
    // Left-over vertices past the last whole triangle make no triangle.
    const std::size_t count = data.size() / stride / 3 * 3;
    for (std::size_t first = 0; first < count; first += 3) {
        bool inside = true;
        for (std::size_t edge = 0; edge < 3 && inside; ++edge) {
            const float* a = &data[(first + edge) * stride];
            const float* b = &data[(first + (edge + 1) % 3) * stride];
            const float ex = b[0] - a[0];
            const float ey = b[1] - a[1];
            const float length = std::sqrt(ex * ex + ey * ey);
            if (length <= 0.0f) {
                continue;
            }
            const float distance = ((point.y - a[1]) * ex - (point.x - a[0]) * ey) / length;
            inside = distance >= -tolerance;
        }
        if (inside) {
            return true;
        }
    }
    return false;
}

bool Feature::contains(const ferun::core::Vector& point, float tolerance) const
{
    const ferun::video::Mesh* mesh = getFootprintMesh();
    return mesh != nullptr && footprintContains(*mesh, point, tolerance);
}

bool Feature::isCovered(const ferun::core::Vector& point, float tolerance) const
{
    const FeatureManager& manager = gameScene.getFeatureManager();
    const auto coveredOn = [&](const world::Tile& tile) {
        for (const world::Feature* other : tile.getFeatures()) {
            const Feature* found = manager.find(other->getID());
            if (found != nullptr && found->contains(point, tolerance)) {
                return true;
            }
        }
        return false;
    };
    const world::Tile& tile = getWorldTile();
    for (const world::Tile* neighbor : tile.getNeighbors()) {
        if (neighbor != nullptr && coveredOn(*neighbor)) {
            return true;
        }
    }
    return coveredOn(tile);
}

void Feature::playDustEffect(const ferun::core::Vector& position, const std::string& sound)
{
    Tile& tile = gameScene.getTiles().get(getWorldTile().getID());
    FeatureManager& manager = gameScene.getFeatureManager();
    const Ground& ground = gameScene.getGround();
    tile.playSound(sound, ground.getPosition(getWorldTile().getPosition()), ferun::core::Vector(0, 0, 0, 1),
                   manager.drawPitch(), true);
    ferun::core::Blueprint* blueprint = manager.findBlueprint("Effects/CircularDust");
    if (blueprint == nullptr) {
        return;
    }
    auto dust = std::make_unique<ferun::scene::SimpleParticleSystem>(&gameScene);
    dust->setBlueprint(blueprint);
    dust->setPosition(ground.getPosition(position));
    dust->updateTransformation();
    tile.addComponent(*dust, 3, true);
    gameScene.addToDeletionQueue(std::move(dust));
}

} // namespace brennix::scene::feature
