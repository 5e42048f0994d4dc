#include "Brennix/Scene/RenderQueue/SceneUniforms.h"

#include "Ferun/Scene/Camera.h"
#include "Ferun/Scene/Light.h"
#include "Ferun/Scene/ShadowMap.h"
#include "Ferun/Scene/View.h"

namespace brennix::scene::renderqueue {

void SceneBlock::fill(const ferun::scene::View& source)
{
    if (const ferun::scene::Camera* camera = source.getCamera()) {
        inverseView = camera->getInverseView();
        view = camera->getView();
        viewProjection = camera->getViewProjection();
    }
    if (const ferun::scene::Light* light = source.getLight()) {
        lightPosition = light->getViewPosition();
    }
    if (const ferun::scene::ShadowMap* shadowMap = source.getShadowMap()) {
        shadowMatrix = shadowMap->getShadowMatrix();
    }
}

void LightingBlock::fill(const ferun::scene::View& source)
{
    colors[0] = ferun::core::Vector(1, 1, 1, 1);
    if (const ferun::scene::Light* light = source.getLight()) {
        colors[1] = light->getAmbient();
        colors[2] = light->getDiffuse();
        colors[3] = light->getSpecular();
    }
}

} // namespace brennix::scene::renderqueue
