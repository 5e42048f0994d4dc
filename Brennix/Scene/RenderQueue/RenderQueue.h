#pragma once

#include "Ferun/Core/Color.h"
#include "Ferun/Video/RenderQueue.h"

#include <cstdint>

namespace ferun::video {
class Material;
}

namespace brennix::scene {
class Scene;
}

namespace brennix::scene::renderqueue {

// One of the scene's named render queues: the framebuffer it draws into, the pipeline and the
// material it binds before its items, its clear colour and recording priority. Names of data
// come with the fallback of their managers; a pipeline the data lacks is left to the items.
class RenderQueue : public ferun::video::RenderQueue {
public:
    // One row of the queue table; null names mean none.
    struct Definition {
        const char* name;
        const char* framebuffer;
        const char* pipeline;
        const char* material;
        ferun::core::Color clearColor{0, 0, 0, 1};
        std::int32_t priority = 0;
    };

    RenderQueue(Scene& scene, const Definition& definition);

    // The pipeline, the queue's own uniforms (when it has a pool) and then its material as set 1.
    void bind(ferun::video::CommandBuffer& commandBuffer) override;
    void markUsed() override;

    ferun::video::Material* getMaterial() const { return material; }
    Scene& getScene() const { return scene; }

protected:
    Scene& scene;

private:
    ferun::video::Material* material = nullptr;
};

} // namespace brennix::scene::renderqueue
