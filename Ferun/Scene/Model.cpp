#include "Ferun/Scene/Model.h"

#include "Ferun/Scene/AnimatedModelUniforms.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Scene/Light.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/ShadowMap.h"
#include "Ferun/Scene/SimpleModelUniforms.h"
#include "Ferun/Video/Material.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/Video.h"

#include <boost/property_tree/ptree.hpp>

namespace ferun::scene {

Model::Model(Scene* scene) : Container(scene), view(scene) {}

void Model::deserializeNode(const Node& node)
{
    if (node.first == "mesh") {
        mesh = &getVideo().getMeshManager().get(node.second.data(), true);
    } else {
        Container::deserializeNode(node);
    }
}

void Model::bind(ferun::video::CommandBuffer& commandBuffer)
{
    Container::bind(commandBuffer);
    if (material != nullptr) {
        material->bind(commandBuffer);
    }
}

void Model::markUsed()
{
    Container::markUsed();
    if (material != nullptr) {
        material->markUsed();
    }
}

void Model::render(ferun::video::CommandBuffer& commandBuffer)
{
    if (mesh != nullptr) {
        mesh->draw(commandBuffer);
    }
}

void Model::getColors(ferun::core::Vector colors[4]) const
{
    colors[0] = color;
    if (view != nullptr && view->getLight() != nullptr) {
        const Light& light = *view->getLight();
        colors[1] = light.getAmbient();
        colors[2] = light.getDiffuse();
        colors[3] = light.getSpecular();
    }
}

template<class Uniforms>
void Model::computeMatrices(Uniforms& uniforms) const
{
    if (view == nullptr) {
        return;
    }
    if (const Camera* camera = view->getCamera()) {
        // "world then view", "model-view then projection".
        uniforms.modelView = camera->getView() * worldTransformation;
        uniforms.inverseModelView = uniforms.modelView.getInverse();
        uniforms.modelViewProjection = camera->getProjection() * uniforms.modelView;
    }
    if (const ShadowMap* shadowMap = view->getShadowMap()) {
        uniforms.shadowMatrix = shadowMap->getShadowMatrix();
    }
    if (const Light* light = view->getLight()) {
        uniforms.lightPosition = light->getViewPosition();
    }
}

template void Model::computeMatrices<SimpleModelUniforms>(SimpleModelUniforms&) const;
template void Model::computeMatrices<AnimatedModelUniforms>(AnimatedModelUniforms&) const;

} // namespace ferun::scene
