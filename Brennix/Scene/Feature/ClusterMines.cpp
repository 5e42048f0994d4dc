#include "Brennix/Scene/Feature/ClusterMines.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Effect/GroundExplosionsEmitter.h"
#include "Brennix/Scene/Feature/FeatureManager.h"
#include "Brennix/Scene/Feature/MeshAppend.h"
#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/Tile.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Model/ClusterMinesModel.h"
#include "Ferun/Core/Math.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Scene/AnimatedParticleSystem.h"

namespace brennix::scene::feature {

ClusterMines::ClusterMines(Scene& scene, const world::Feature& feature, const world::ClusterMinesModel&)
    : GenericFeature<ferun::scene::SimpleModel>(scene, feature), generated(scene.getVideo(), false)
{
    FeatureManager& manager = scene.getFeatureManager();
    setAbsoluteCoordinates(true);
    uniformBufferPool = nullptr;
    setMesh(&generated.get());
    setMaterial(manager.getMaterial("Weapons/ClusterMine"));
    addRenderQueue("Features", nullptr);
    addRenderQueue("SimpleModelOccluders", manager.makeOccluder(*this));
}

void ClusterMines::refresh()
{
    generated.clear();
    const world::Tile& tile = getWorldTile();
    FeatureManager& manager = gameScene.getFeatureManager();
    const Ground& ground = gameScene.getGround();
    ferun::core::MersenneTwister random(manager.getLayoutSeed(tile));
    const ferun::video::Mesh& mine = manager.getMesh("Weapons/ClusterMine");
    const float radius = manager.getRadius(mine);
    const ferun::core::Vector& centre = tile.getPosition();
    for (int dy = -64; dy <= 64; dy += 32) {
        for (int dx = -64; dx <= 64; dx += 32) {
            const std::int32_t jy = ferun::core::Random::getInt(random, -8, 8);
            const std::int32_t jx = ferun::core::Random::getInt(random, -8, 8);
            ferun::core::Vector p(centre.x + static_cast<float>(dx + jx), centre.y + static_cast<float>(dy + jy), 0, centre.w);
            p.z = ground.getHeight(p);
            ferun::core::Vector normal = ground.getSmoothedNormal(p, ferun::core::Vector(1, 0, 0, 0), radius);
            normal.normalize();
            ferun::core::Vector a = normal.cross(ferun::core::Vector(1, 0, 0, 0));
            a.normalize();
            ferun::core::Vector b = a.cross(normal);
            b.normalize();
            const ferun::core::Matrix lying =
                ferun::core::Math::getTransformationMatrix(p, b, a, normal, ferun::core::Vector(0.5f, 0.5f, 0.5f, 1));
            const std::int32_t yaw = ferun::core::Random::getInt(random, 0, 360);
            appendMesh(generated.get(), mine,
                       lying * ferun::core::Math::getRotationMatrix(ferun::core::Vector(0, 0, 1, 0), static_cast<float>(yaw)));
        }
    }
    generated.invalidate();
}

void ClusterMines::disappear()
{
    FeatureManager& manager = gameScene.getFeatureManager();
    auto explosions = std::make_unique<ferun::scene::AnimatedParticleSystem>(&gameScene);
    if (ferun::core::Blueprint* blueprint = manager.findBlueprint("Effects/MissileExplosions")) {
        explosions->setBlueprint(blueprint);
    }
    // Its frames run it after every member and weapon, unless its blueprint says otherwise.
    effect::EffectBlueprints::runWithFrames(gameScene, *explosions);
    if (ferun::core::Blueprint* blueprint = manager.findBlueprint("Effects/ClusterMineExplosionsEmitter")) {
        // Each blast stands on the ground at the height its emitter's volume gives it.
        auto emitter = std::make_unique<effect::GroundExplosionsEmitter>(gameScene.getUnitScene());
        emitter->setBlueprint(blueprint);
        emitter->clearUpdateQueues();
        emitter->setPosition(getWorldTile().getPosition());
        emitter->updateTransformation();
        explosions->addEmitter(std::move(emitter));
    }
    gameScene.getTiles().get(getWorldTile().getID()).addComponent(*explosions, 3, true);
    gameScene.addToDeletionQueue(std::move(explosions));
}

} // namespace brennix::scene::feature
