#include "Brennix/Scene/Feature/MaskedGroundDecal.h"

#include "Brennix/Scene/Feature/FlowUniforms.h"
#include "Brennix/Scene/RenderQueue/SceneUniforms.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Map/Tile.h"
#include "Ferun/Scene/SimpleModelUniforms.h"
#include "Ferun/Video/UniformBuffer.h"

namespace brennix::scene::feature {

MaskedGroundDecal::MaskedGroundDecal(Scene& scene) : ferun::scene::SimpleModel(&scene), gameScene(scene)
{
    // The vertices are the map's own positions.
    setAbsoluteCoordinates(true);
    uniformBufferPool = nullptr;
}

void MaskedGroundDecal::updateUniforms(ferun::video::UniformBuffer& uniformBuffer)
{
    renderqueue::GroundUniforms uniforms;
    ferun::scene::SimpleModelUniforms model;
    computeMatrices(model);
    uniforms.scene = makeSceneBlock(model);
    uniforms.texturePeriod = ferun::core::Vector(256.0f, 444.0f, 0, 1);
    uniforms.mapExtent = gameScene.getWorld().getMapExtent();
    getColors(uniforms.lighting.colors);
    uniformBuffer.update(uniforms);
}

} // namespace brennix::scene::feature
