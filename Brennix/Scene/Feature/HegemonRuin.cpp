#include "Brennix/Scene/Feature/HegemonRuin.h"

#include "Brennix/Scene/Feature/BlockLayout.h"
#include "Brennix/Scene/Feature/FeatureManager.h"
#include "Brennix/Scene/Feature/MaskedGroundDecal.h"
#include "Brennix/Scene/Feature/MeshAppend.h"
#include "Brennix/Scene/Feature/ModelElement.h"
#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/RenderQueue/SceneUniforms.h"
#include "Brennix/Scene/TerrainSize.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Model/HegemonRuinModel.h"
#include "Ferun/Core/Math.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/SimpleModel.h"
#include "Ferun/Scene/SimpleModelUniforms.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/Video.h"

#include <algorithm>
#include <cmath>

namespace brennix::scene::feature {

HegemonRuin::HegemonRuin(Scene& scene, const world::Feature& feature, const world::HegemonRuinModel& worldModel)
    : GenericFeature<ferun::scene::Container>(scene, feature),
      modelMesh(scene.getVideo(), false),
      maskMesh(scene.getVideo(), true)
{
    FeatureManager& manager = scene.getFeatureManager();
    model = std::make_unique<ferun::scene::SimpleModel>(&scene);
    model->setAbsoluteCoordinates(true);
    model->setUniformBufferPool(nullptr);
    model->setMesh(&modelMesh.get());
    model->setMaterial(manager.getMaterial(worldModel.getMaterial()));
    model->addRenderQueue("Features", nullptr);
    model->addRenderQueue("SimpleModelOccluders", manager.makeOccluder(*model));
    add(*model);
    groundMask = std::make_unique<MaskedGroundDecal>(scene);
    groundMask->setMesh(&maskMesh.get());
    groundMask->setMaterial(manager.getMaterial("Features/HegemonRuinGround"));
    groundMask->addRenderQueue("MaskedGroundDecals", nullptr);
    add(*groundMask);
}

HegemonRuin::~HegemonRuin()
{
    groundMask.reset();
    model.reset();
}

void HegemonRuin::refresh()
{
    modelMesh.clear();
    maskMesh.clear();
    pieceCount = 0;
    const world::Tile& tile = getWorldTile();
    FeatureManager& manager = gameScene.getFeatureManager();
    ferun::core::MersenneTwister random(manager.getLayoutSeed(tile));
    const std::array<std::uint32_t, BlockLayout::count> order = BlockLayout::shuffle(random);
    const ferun::video::Mesh& mask = manager.getMesh("BuildingsGroundMask");
    for (std::uint32_t taken = 0; taken < 6; ++taken) {
        const std::uint32_t block = order[BlockLayout::count - 1 - taken];
        const ferun::core::Matrix transformation = BlockLayout::getTransformation(tile.getPosition(), block);
        const std::string name = "Features/HegemonRuin/RuinTile" + std::to_string(ferun::core::Random::getInt(random, 0, 5));
        if (ferun::core::Blueprint* blueprint = manager.findBlueprint(name)) {
            currentTransformation = &transformation;
            applyBlueprint(*blueprint);
            currentTransformation = nullptr;
        }
        gameScene.getGround().projectMesh(maskMesh.get(), mask, BlockLayout::getPosition(tile.getPosition(), block),
                                          BlockLayout::getAngle(block), 1.0f,
                                          TerrainSize::sampleSpacingX * std::sqrt(2.0f), false, true);
    }
    modelMesh.invalidate();
    maskMesh.invalidate();
}

void HegemonRuin::deserializeNode(const Node& node)
{
    if (node.first != "model" || currentTransformation == nullptr) {
        return;
    }
    const ModelElement element = ModelElement::read(node, true);
    const ferun::video::Mesh& piece = gameScene.getFeatureManager().getMesh("Terrain/HegemonRuins/" + element.mesh);
    ferun::core::Matrix world = *currentTransformation * element.getTransformation();
    const ferun::core::Vector p(world[12], world[13], 0, 1);
    if (isCovered(p, 0)) {
        return;
    }
    world[14] = gameScene.getGround().getHeight(p);
    appendMesh(modelMesh.get(), piece, world);
    ++pieceCount;
}

void HegemonRuin::disappear()
{
    FeatureManager& manager = gameScene.getFeatureManager();
    ferun::video::UniformBufferManager& pools = gameScene.getVideo().getUniformBufferManager();
    groundMask->setUniformBufferPool(&pools.getPool<renderqueue::GroundUniforms>());
    groundMask->clearRenderQueues();
    groundMask->addRenderQueue("IndividualMaskedGroundDecals", nullptr);
    model->setUniformBufferPool(&pools.getPool<ferun::scene::SimpleModelUniforms>());
    model->clearRenderQueues();
    model->addRenderQueue("IndividualFeatures", nullptr);
    model->addRenderQueue("SimpleModelOccluders", manager.makeOccluder(*model));
    addUpdateQueue(gameScene.getUpdateQueueManager().get("Parallel0"));
    playDustEffect(getWorldTile().getPosition(), "Actions/PrimitiveConstruct");
}

void HegemonRuin::update(double frameTime)
{
    sinkTime = static_cast<float>(sinkTime + frameTime);
    const ferun::core::Vector& position = model->getPosition();
    model->setPosition(ferun::core::Vector(position.x, position.y, position.z - static_cast<float>(64.0 * frameTime), position.w));
    model->updateTransformation();
    groundMask->setColor(ferun::core::Vector(1, 1, 1, 1 - std::min(sinkTime, 1.0f)));
}

} // namespace brennix::scene::feature
