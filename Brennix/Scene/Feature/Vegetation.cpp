#include "Brennix/Scene/Feature/FlowUniforms.h"
#include "Brennix/Scene/Feature/Vegetation.h"

#include "Brennix/Scene/Environment.h"
#include "Brennix/Scene/Feature/BlockLayout.h"
#include "Brennix/Scene/Feature/FeatureManager.h"
#include "Brennix/Scene/Feature/GroundEmitter.h"
#include "Brennix/Scene/Feature/MeshAppend.h"
#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/RenderQueue/SceneUniforms.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Model/VegetationModel.h"
#include "Brennix/World/Type/Map/FeatureCategory.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Map/TerrainObjects.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Math.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/SimpleModelOccluder.h"
#include "Ferun/Scene/SimpleParticleSystem.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/Video.h"

#include <algorithm>
#include <cmath>

namespace brennix::scene::feature {

Vegetation::Vegetation(Scene& scene, const world::Feature& feature, const world::VegetationModel& model)
    : GenericFeature<ferun::scene::SimpleModel>(scene, feature),
      worldModel(model),
      generated(scene.getVideo(), false, {{"vertexOrigin", 4}},
                [this](ferun::video::Mesh& mesh) { writeVertices(mesh.getVertices().getData()); })
{
    FeatureManager& manager = scene.getFeatureManager();
    setAbsoluteCoordinates(true);
    // The shared queue fills the block of all its plants.
    uniformBufferPool = nullptr;
    setMesh(&generated.get());
    setMaterial(manager.getMaterial(model.getMaterial()));
    addRenderQueue("Vegetation", nullptr);
    auto occluder = std::make_unique<ferun::scene::SimpleModelOccluder>(*this);
    occluder->setUniformBufferPool(nullptr);
    addRenderQueue("VegetationOccluders", std::move(occluder));
    if (!model.getEffectBlueprint().empty()) {
        FERUN_ASSERT(!worldModel.getEffectEmitterBlueprint().empty());
        effect = std::make_unique<ferun::scene::SimpleParticleSystem>(&scene);
        if (ferun::core::Blueprint* blueprint = manager.findBlueprint(model.getEffectBlueprint())) {
            effect->setBlueprint(blueprint);
        }
        add(*effect);
    }
    updateTransformation();
}

Vegetation::~Vegetation()
{
    // The effect's emitters and particles go before the model they hang under.
    effect.reset();
}

void Vegetation::refresh()
{
    generated.clear();
    plants.clear();
    vertexCount = 0;
    // The emitters come back with the clusters: a refresh replaces them.
    if (effect) {
        effect->clearEmitters();
    }
    const world::Tile& tile = getWorldTile();
    ferun::core::MersenneTwister random(gameScene.getFeatureManager().getLayoutSeed(tile));
    const ferun::core::Vector& tilePosition = tile.getPosition();
    const ferun::core::Vector base(tilePosition.x, tilePosition.y, 32.0f * static_cast<float>(tile.getLevel()) - 64.0f,
                                   tilePosition.w);

    // The ground's plants, then this feature's own: its own type sets the sizes and scales
    // whenever it describes plants, and takes the ground's meshes when it names none.
    world::Vegetation merged;
    if (const world::Feature* ground = tile.getFeatureByCategory(world::FeatureCategory::Ground)) {
        if (const world::Vegetation* described = ground->getType().getVegetation()) {
            described->mergeInto(merged);
        }
    }
    if (const world::Vegetation* described = worldFeature.getType().getVegetation()) {
        described->mergeInto(merged);
    }
    std::vector<Placement> placements;
    scatter(placements, merged.getBushes(), base, random);
    scatter(placements, merged.getTrees(), base, random);
    // Back to front for the blending of the leaves; equal rows keep the order they were drawn in.
    std::stable_sort(placements.begin(), placements.end(), [](const Placement& a, const Placement& b) {
        return a.position.y != b.position.y ? a.position.y < b.position.y : a.position.x < b.position.x;
    });

    // A forest tile holds a hundred plants, a large map thousands of forests: the list is
    // sized once, and given back what the footprints around left out.
    plants.reserve(placements.size());
    FeatureManager& manager = gameScene.getFeatureManager();
    for (const Placement& placement : placements) {
        const world::TerrainObjects& set = *placement.set;
        const ferun::core::Vector& p = placement.position;
        const auto scale = static_cast<float>(ferun::core::Random::getReal(random, set.getScaleMin(), set.getScaleMax()));
        const ferun::video::Mesh& plant = manager.getMesh(set.getRandomMesh(random));
        const float angle = ferun::core::Random::getReal(random, 0.0f, 360.0f);
        const float phase = ferun::core::Random::getReal(random, 0.0f, 2.0f);
        // The draws above are made for a covered place as well, so that what grows elsewhere
        // on the tile does not depend on what covers this place.
        if (isCovered(ferun::core::Vector(p.x, p.y, 0, 1), 0)) {
            continue;
        }
        plants.push_back({&plant, ferun::core::Vector(p.x, p.y, p.z, phase), angle, scale});
        vertexCount += getAppendedVertexCount(plant);
    }
    if (plants.capacity() > plants.size()) {
        plants.shrink_to_fit();
    }
    setVisible(vertexCount != 0);
    generated.invalidate();
}

void Vegetation::writeVertices(std::vector<float>& out) const
{
    const std::uint32_t origin = generated.get().getVertices().getLayout().getOffset("vertexOrigin");
    out.reserve(out.size() + vertexCount * vertexSize);
    for (const Plant& plant : plants) {
        const ferun::core::Vector& p = plant.origin;
        const ferun::core::Matrix transformation =
            ferun::core::Math::getTranslationMatrix(ferun::core::Vector(p.x, p.y, p.z, 1)) *
            ferun::core::Math::getRotationMatrix(ferun::core::Vector(0, 0, 1, 0), plant.angle) *
            ferun::core::Math::getScalingMatrix(ferun::core::Vector(plant.scale, plant.scale, plant.scale, 1));
        const std::uint32_t first = appendMesh(out, vertexSize, *plant.mesh, transformation);
        for (std::size_t at = std::size_t(first) * vertexSize + origin; at < out.size(); at += vertexSize) {
            out[at] = p.x;
            out[at + 1] = p.y;
            out[at + 2] = p.z;
            out[at + 3] = p.w;
        }
    }
}

std::vector<float> Vegetation::getVertexData() const
{
    std::vector<float> data;
    writeVertices(data);
    return data;
}

void Vegetation::scatter(std::vector<Placement>& placements, const world::TerrainObjects& set,
                         const ferun::core::Vector& base, ferun::core::MersenneTwister& random)
{
    const Ground& ground = gameScene.getGround();
    FeatureManager& manager = gameScene.getFeatureManager();
    for (std::uint32_t block = 0; block < BlockLayout::count; ++block) {
        const ferun::core::Vector centre = BlockLayout::getPosition(base, block);
        if (effect && !worldModel.getEffectEmitterBlueprint().empty()) {
            if (ferun::core::Blueprint* blueprint = manager.findBlueprint(worldModel.getEffectEmitterBlueprint())) {
                auto emitter = std::make_unique<GroundEmitter>(&gameScene, ground);
                emitter->setBlueprint(blueprint);
                emitter->setPosition(centre);
                emitter->updateTransformation();
                effect->addEmitter(std::move(emitter));
            }
        }
        const std::int32_t count = ferun::core::Random::getInt(random, set.getClusterSizeMin(), set.getClusterSizeMax());
        for (std::int32_t plant = 0; plant < count; ++plant) {
            const float angle = ferun::core::Random::getReal(random, 0.0f, 360.0f);
            const float radius = ferun::core::Random::getReal(random, 0.0f, 64.0f);
            const float radians = angle * 3.14159265f / 180.0f;
            ferun::core::Vector q(centre.x + std::cos(radians) * radius, centre.y + std::sin(radians) * radius, 0, base.w);
            q.z = ground.getHeight(q);
            if (q.z <= -12.0f || std::abs(q.z - base.z) > 32.0f) {
                continue;
            }
            ferun::core::Vector normal = ground.getNormal(q);
            if (normal.getLengthSquared() <= 0.0f || normal.getAngle(ferun::core::Vector(0, 0, 1, 0)) >= 22.5f) {
                continue;
            }
            placements.push_back({&set, q});
        }
    }
}

void Vegetation::disappear()
{
    uniformBufferPool = &gameScene.getVideo().getUniformBufferManager().getPool<renderqueue::VegetationUniforms>();
    clearRenderQueues();
    addRenderQueue("IndividualVegetation", nullptr);
    addRenderQueue("IndividualVegetationOccluders", std::make_unique<ferun::scene::SimpleModelOccluder>(*this));
    addUpdateQueue(gameScene.getUpdateQueueManager().get("Parallel0"));
    playDustEffect(getWorldTile().getPosition(), "Actions/PrimitiveConstruct");
}

void Vegetation::update(double frameTime)
{
    if (getUpdateQueues().empty()) {
        return;
    }
    sinkTime = static_cast<float>(sinkTime + frameTime);
    const ferun::core::Vector& position = getPosition();
    setPosition(ferun::core::Vector(position.x, position.y, position.z - static_cast<float>(64.0 * frameTime), position.w));
    updateTransformation();
}

void Vegetation::walkUpdate(ferun::scene::UpdateWalk& walk)
{
    ferun::scene::Component::walkUpdate(walk);
    if (!effect || !effect->isActive() || !isVisible() || !effect->isVisible()) {
        return;
    }
    for (const ferun::scene::Container* above = getParent(); above != nullptr; above = above->getParent()) {
        if (!above->isVisible()) {
            return;
        }
    }
    effect->walkUpdate(walk);
}

void Vegetation::updateUniforms(ferun::video::UniformBuffer& uniformBuffer)
{
    ferun::scene::SimpleModelUniforms model;
    computeMatrices(model);
    renderqueue::VegetationUniforms uniforms;
    uniforms.scene = makeSceneBlock(model);
    // Sinking plants sway on as those the shared queue draws.
    if (const Environment* environment = gameScene.getEnvironment()) {
        uniforms.direction = environment->getDirection();
        uniforms.time = environment->getTime();
    }
    getColors(uniforms.lighting.colors);
    uniformBuffer.update(uniforms);
}

} // namespace brennix::scene::feature
