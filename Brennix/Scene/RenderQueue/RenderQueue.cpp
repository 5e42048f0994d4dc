#include "Brennix/Scene/RenderQueue/RenderQueue.h"

#include "Brennix/Scene/Scene.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Video/FramebufferManager.h"
#include "Ferun/Video/Material.h"
#include "Ferun/Video/MaterialManager.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/Video.h"

namespace brennix::scene::renderqueue {

RenderQueue::RenderQueue(Scene& scene, const Definition& definition)
    : ferun::video::RenderQueue(scene.getVideo(), definition.name), scene(scene)
{
    ferun::video::Video& video = scene.getVideo();
    priority = definition.priority;
    clearColor = definition.clearColor;
    if (definition.framebuffer != nullptr) {
        framebuffer = &video.getFramebufferManager().get(definition.framebuffer, true);
    }
    if (definition.pipeline != nullptr) {
        pipeline = video.getPipelineManager().find(definition.pipeline);
        if (pipeline == nullptr) {
            // Items that reach a queue whose pipeline is not in the data bind their own.
            FERUN_LOG_WARNING("The render queue \"" + getName() + "\" has no pipeline \"" + definition.pipeline + "\".");
        }
    }
    if (definition.material != nullptr) {
        // Materials have no fallback (one of another texture count would fail when bound).
        material = video.getMaterialManager().find(definition.material);
        if (material == nullptr) {
            FERUN_LOG_WARNING("The render queue \"" + getName() + "\" has no material \"" + definition.material + "\".");
        }
    }
}

void RenderQueue::bind(ferun::video::CommandBuffer& commandBuffer)
{
    ferun::video::RenderQueue::bind(commandBuffer);
    if (material != nullptr) {
        material->bind(commandBuffer);
    }
}

void RenderQueue::markUsed()
{
    ferun::video::RenderQueue::markUsed();
    if (material != nullptr) {
        material->markUsed();
    }
}

} // namespace brennix::scene::renderqueue
