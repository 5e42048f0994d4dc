#include "Brennix/Scene/Feature/StasimorDome.h"

#include "Brennix/Scene/Feature/FeatureManager.h"
#include "Brennix/Scene/Ground.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Model/StasimorDomeModel.h"
#include "Ferun/Core/Math.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Scene/View.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/Video.h"

#include <cstdint>

namespace brennix::scene::feature {

namespace {

struct StasimorDomeUniforms {
    ferun::core::Matrix inverseModelView;
    ferun::core::Matrix modelViewProjection;
    std::uint8_t none = 0;
    static constexpr std::uint64_t getVertexUniformsSize() { return 128; }
    static constexpr std::uint64_t getFragmentUniformsSize() { return 1; }
};

} // namespace

StasimorDome::StasimorDome(Scene& scene, const world::Feature& feature, const world::StasimorDomeModel&)
    : GenericFeature<ferun::scene::SimpleModel>(scene, feature)
{
    if (ferun::core::Blueprint* blueprint = scene.getFeatureManager().findBlueprint("Effects/StasimorDome")) {
        setBlueprint(blueprint);
    }
    pipeline = scene.getVideo().getPipelineManager().find("StasimorDome");
    if (pipeline == nullptr) {
        // Its block fits no other pipeline: without its own the dome is not drawn.
        clearRenderQueues();
    }
    setPosition(scene.getGround().getSmoothedPosition(feature.getTile().getPosition(), ferun::core::Vector(1, 0, 0, 0), 64));
    uniformBufferPool = &scene.getVideo().getUniformBufferManager().getPool<StasimorDomeUniforms>();
}

void StasimorDome::update(double frameTime)
{
    angle = static_cast<float>(angle + 15.0 * frameTime);
    const ferun::core::Vector heading = ferun::core::Math::rotateAroundZ(ferun::core::Vector(1, 0, 0, 1), angle);
    const ferun::core::Vector target(position.x + heading.x, position.y + heading.y, position.z, 1);
    const ferun::core::Matrix& world = getWorldTransformation();
    ferun::core::Vector up(world[8], world[9], world[10], 0);
    if (up.getLengthSquared() <= 0.0f) {
        up = ferun::core::Vector(0, 0, 1, 0);
    }
    up.normalize();
    lookAt(target, up);
}

void StasimorDome::updateUniforms(ferun::video::UniformBuffer& uniformBuffer)
{
    StasimorDomeUniforms uniforms;
    if (const ferun::scene::Camera* camera = view != nullptr ? view->getCamera() : nullptr) {
        const ferun::core::Matrix modelView = camera->getView() * getWorldTransformation();
        uniforms.inverseModelView = modelView.getInverse();
        uniforms.modelViewProjection = camera->getProjection() * modelView;
    }
    uniformBuffer.update(uniforms);
}

} // namespace brennix::scene::feature
