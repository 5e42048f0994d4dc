#include "Brennix/Scene/RenderQueue/RenderQueueTable.h"

#include "Brennix/Scene/RenderQueue/Bedrock.h"
#include "Brennix/Scene/RenderQueue/Features.h"
#include "Brennix/Scene/RenderQueue/Ground.h"
#include "Brennix/Scene/RenderQueue/MaskedGroundDecals.h"
#include "Brennix/Scene/RenderQueue/ShadowCasters.h"
#include "Brennix/Scene/RenderQueue/Vegetation.h"
#include "Brennix/Scene/Scene.h"
#include "Ferun/Video/RenderQueueManager.h"

#include <cstring>
#include <functional>
#include <map>
#include <string>

namespace brennix::scene::renderqueue {

namespace {

// The overlay and water-mask passes start clear, not black: their queues draw masks.
const ferun::core::Color clear{0, 0, 0, 0};
const ferun::core::Color black{0, 0, 0, 1};

} // namespace

const std::vector<RenderQueue::Definition>& getRenderQueueTable()
{
    static const std::vector<RenderQueue::Definition> table = {
        {"PortraitAnimatedModelOccluders", "Occluders", "AnimatedModelOccluder", nullptr},
        {"PortraitTransparentAnimatedModelOccluders", "Occluders", "TransparentAnimatedModelOccluder", nullptr},
        {"PortraitSimpleModelOccluders", "Occluders", "SimpleModelOccluder", nullptr},
        {"PortraitShadowMapBlur", nullptr, nullptr, nullptr},
        {"PortraitSimpleModels", "Portrait", "SimpleModel", nullptr},
        {"PortraitUnits", "PortraitSecondaryGlow", "Unit", nullptr},
        {"PortraitUVAnimatedUnits", "PortraitSecondaryGlow", "UVAnimatedUnit", nullptr},
        {"PortraitSimpleParticleSystems", "PortraitEffects", "SimpleParticleSystem", nullptr},
        {"PortraitGlowingSimpleParticleSystems", "PortraitPrimaryGlow", "SimpleParticleSystem", nullptr},
        {"PortraitPostEffects", nullptr, nullptr, nullptr},
        {"AnimatedModelOccluders", "Occluders", "AnimatedModelOccluder", nullptr},
        {"TransparentAnimatedModelOccluders", "Occluders", "TransparentAnimatedModelOccluder", nullptr},
        {"SimpleModelOccluders", "Occluders", "SimpleModelOccluder", nullptr},
        {"GroundOccluders", "Occluders", "GroundOccluder", nullptr},
        {"VegetationOccluders", "Occluders", "VegetationOccluder", nullptr},
        {"IndividualVegetationOccluders", "Occluders", "VegetationOccluder", nullptr},
        {"ShadowMapBlur", nullptr, nullptr, nullptr},
        {"GridOverlay", "Overlay", "Grid", "Overlay/Grid", clear},
        {"MovementLineOverlay", "Overlay", "MovementLine", "Overlay/MovementLine"},
        {"MovementLineCounterOverlay", "Overlay", "MovementLineCounter", "Overlay/MovementLineCounter"},
        {"DefaultTexturedOverlay", "Overlay", "DefaultTexturedOverlay", nullptr},
        {"MinimalColoredTexturedOverlay", "Overlay", "MinimalColoredTexturedOverlay", nullptr},
        {"Ground", "World", "Ground", "Terrain/Ground"},
        {"Vegetation", "World", "Vegetation", nullptr},
        {"IndividualVegetation", "World", "Vegetation", nullptr},
        {"Features", "WorldSecondaryGlow", "Feature", nullptr},
        {"IndividualFeatures", "WorldSecondaryGlow", "Feature", nullptr},
        {"IndividualFlowFeatures", "WorldSecondaryGlow", "FlowFeature", nullptr},
        {"Units", "WorldSecondaryGlow", "Unit", nullptr},
        {"UVAnimatedUnits", "WorldSecondaryGlow", "UVAnimatedUnit", nullptr},
        {"Bedrock", "WorldContinue", "MaskedGroundDecal", nullptr},
        {"GroundDecals", "WorldContinue", "GroundDecal", nullptr},
        {"FlowGroundDecals", "WorldContinue", "FlowGroundDecal", nullptr},
        {"MaskedGroundDecals", "WorldContinue", "MaskedGroundDecal", nullptr},
        {"IndividualMaskedGroundDecals", "WorldContinue", "MaskedGroundDecal", nullptr},
        {"RiverSand", "WorldContinue", "RiverSand", "Terrain/RiverSand"},
        {"RiverMasks", "WaterMask", "RiverMask", "Terrain/RiverMask", clear},
        {"WaterMask", "WaterMask", "WaterMask", "Terrain/WaterMask", clear},
        {"RiverWater", "Effects", "RiverWater", "Terrain/RiverWater"},
        {"Water", "Effects", "Water", "Terrain/Water"},
        {"WaterDepth", "DepthContinue", "WaterDepth", nullptr},
        {"CloudShadows", "Effects", "CloudShadows", nullptr},
        {"Overlay", "Effects", "Overlay", "Overlay/Overlay"},
        {"Overlay3DBelowFog", "Effects", nullptr, nullptr},
        {"AnimatedParticleSystemsBelowFog", "Effects", "AnimatedParticleSystem", nullptr},
        {"SimpleParticleSystemsBelowFog", "Effects", "SimpleParticleSystem", nullptr},
        {"GlowingAnimatedParticleSystemsBelowFog", "Glow", "AnimatedParticleSystem", nullptr},
        {"GlowingSimpleParticleSystemsBelowFog", "Glow", "SimpleParticleSystem", nullptr},
        {"FogPostEffects", nullptr, nullptr, nullptr},
        {"AnimatedParticleSystems", "Effects", "AnimatedParticleSystem", nullptr},
        {"SimpleParticleSystems", "Effects", "SimpleParticleSystem", nullptr},
        {"GlowingAnimatedParticleSystems", "Glow", "AnimatedParticleSystem", nullptr},
        {"GlowingSimpleParticleSystems", "Glow", "SimpleParticleSystem", nullptr},
        {"GlowingCustomEffects", "Glow", nullptr, nullptr},
        {"Overlay3D", "Effects", nullptr, nullptr},
        {"RallyLines", "Effects", "RallyLine", "Overlay/RallyLine"},
        {"PostEffects", nullptr, nullptr, nullptr},
        {"Minimap", nullptr, nullptr, nullptr},
        // The game GUI draws itself through this queue, first among the recording workers.
        {"GUI", "DisplayContinue", nullptr, nullptr, black, -1},
    };
    return table;
}

std::vector<std::unique_ptr<RenderQueue>> createRenderQueues(Scene& scene)
{
    using Make = std::function<std::unique_ptr<RenderQueue>(const RenderQueue::Definition&)>;
    const auto make = [&scene]<class Queue>() -> Make {
        return [&scene](const RenderQueue::Definition& definition) { return std::make_unique<Queue>(scene, definition); };
    };
    // The queues that bind uniforms of their own for all their items.
    const std::map<std::string, Make> special = {
        {"Ground", make.template operator()<Ground>()},
        {"Vegetation", make.template operator()<Vegetation>()},
        {"Features", make.template operator()<Features>()},
        {"Bedrock", make.template operator()<Bedrock>()},
        {"MaskedGroundDecals", make.template operator()<MaskedGroundDecals>()},
        {"GroundOccluders", make.template operator()<ShadowCasters>()},
        {"VegetationOccluders", make.template operator()<ShadowCasters>()},
    };
    std::vector<std::unique_ptr<RenderQueue>> queues;
    for (const RenderQueue::Definition& definition : getRenderQueueTable()) {
        const auto found = special.find(definition.name);
        queues.push_back(found != special.end() ? found->second(definition)
                                                : std::make_unique<RenderQueue>(scene, definition));
    }
    return queues;
}

bool hasPipeline(const Scene& scene, const std::string& queue)
{
    const ferun::video::RenderQueue* found = scene.getRenderQueueManager().find(queue);
    return found != nullptr && found->getPipeline() != nullptr;
}

} // namespace brennix::scene::renderqueue
