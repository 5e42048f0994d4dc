#include "Brennix/Scene/Feature/Bedrock.h"

#include "Brennix/Scene/Feature/BlockLayout.h"
#include "Brennix/Scene/Feature/FeatureManager.h"
#include "Brennix/Scene/Feature/MaskedGroundDecal.h"
#include "Brennix/Scene/RenderQueue/SceneUniforms.h"
#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/TerrainSize.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Model/BedrockModel.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/Video.h"

#include <algorithm>
#include <cmath>

namespace brennix::scene::feature {

Bedrock::Bedrock(Scene& scene, const world::Feature& feature, const world::BedrockModel& model)
    : GenericFeature<ferun::scene::Container>(scene, feature), generated(scene.getVideo(), true)
{
    // The "Bedrock" queue fills the block of all its pieces.
    surface = std::make_unique<MaskedGroundDecal>(scene);
    surface->setMesh(&generated.get());
    surface->setMaterial(scene.getFeatureManager().getMaterial(model.getMaterial()));
    surface->addRenderQueue("Bedrock", nullptr);
    add(*surface);
}

Bedrock::~Bedrock() { surface.reset(); }

void Bedrock::refresh()
{
    generated.clear();
    const world::Tile& tile = getWorldTile();
    FeatureManager& manager = gameScene.getFeatureManager();
    ferun::core::MersenneTwister random(manager.getLayoutSeed(tile));
    const std::array<std::uint32_t, BlockLayout::count> order = BlockLayout::shuffle(random);
    const ferun::video::Mesh& mask = manager.getMesh("BuildingsGroundMask");
    for (auto piece = order.rbegin(); piece != order.rend(); ++piece) {
        gameScene.getGround().projectMesh(generated.get(), mask, BlockLayout::getPosition(tile.getPosition(), *piece),
                                          BlockLayout::getAngle(*piece), 1.25f,
                                          TerrainSize::sampleSpacingX * std::sqrt(2.0f), false, true);
    }
    generated.invalidate();
}

void Bedrock::appear() { playDustEffect(getWorldTile().getPosition(), "Actions/ConsumeTile"); }

void Bedrock::disappear()
{
    addUpdateQueue(gameScene.getUpdateQueueManager().get("Parallel0"));
    surface->setUniformBufferPool(&gameScene.getVideo().getUniformBufferManager().getPool<renderqueue::GroundUniforms>());
    playDustEffect(getWorldTile().getPosition(), "Actions/PrimitiveConstruct");
}

void Bedrock::update(double frameTime)
{
    fadeTime = static_cast<float>(fadeTime + frameTime);
    surface->setColor(ferun::core::Vector(1, 1, 1, 1 - std::min(fadeTime, 1.0f)));
}

} // namespace brennix::scene::feature
