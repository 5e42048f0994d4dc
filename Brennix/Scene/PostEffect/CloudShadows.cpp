#include "Brennix/Scene/PostEffect/CloudShadows.h"

#include "Brennix/Scene/Scene.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Video/Material.h"
#include "Ferun/Video/MaterialManager.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/UniformBufferPool.h"
#include "Ferun/Video/Video.h"

#include <cmath>
#include <cstddef>

namespace brennix::scene::posteffect {

static_assert(offsetof(CloudShadows::Uniforms, inverseProjection) ==
              ferun::video::UniformBuffer::fragmentOffset<CloudShadows::Uniforms>());

CloudShadows::CloudShadows(Scene& scene, float offset)
    : ferun::scene::Component(&scene), offset(offset), gameScene(scene)
{
    ferun::video::Video& video = scene.getVideo();
    material = &video.getMaterialManager().get("PostEffects/CloudShadows", true);
    mesh = &video.getMeshManager().get("Quad", true);
    uniformBufferPool = &video.getUniformBufferManager().getPool<Uniforms>();
    addUpdateQueue(scene.getUpdateQueueManager().get("Parallel0"));
    addRenderQueue("CloudShadows", nullptr);
}

void CloudShadows::update(double frameTime)
{
    offset = static_cast<float>(std::fmod(static_cast<double>(offset) + frameTime / 90.0, 1.0));
}

void CloudShadows::markUsed()
{
    ferun::scene::Component::markUsed();
    // Built before the frame's passes open: an upload cannot run inside one.
    material->markUsed();
}

void CloudShadows::updateUniforms(ferun::video::UniformBuffer& uniformBuffer)
{
    const ferun::scene::Camera& camera = gameScene.getSceneCamera();
    Uniforms uniforms;
    uniforms.inverseProjection = camera.getInverseProjection();
    uniforms.inverseView = camera.getInverseView();
    uniforms.factor = factor;
    uniforms.offset = offset;
    uniformBuffer.update(uniforms);
}

void CloudShadows::render(ferun::video::CommandBuffer& commandBuffer)
{
    ferun::video::UniformBuffer& uniformBuffer = uniformBufferPool->acquire(commandBuffer);
    updateUniforms(uniformBuffer);
    uniformBuffer.bind(commandBuffer);
    material->bind(commandBuffer);
    mesh->bind(commandBuffer);
    mesh->draw(commandBuffer);
}

} // namespace brennix::scene::posteffect
