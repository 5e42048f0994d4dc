#pragma once

#include "Ferun/Scene/Component.h"

#include <memory>
#include <string>

namespace ferun::video {
class Filter;
class Texture;
} // namespace ferun::video

namespace brennix::scene {
class Scene;
}

namespace brennix::scene::posteffect {

// A pass of a post-effect chain that runs one of the engine's filters where its render queue
// stands: the filter builds and marks what it uses, then draws through passes of its own.
class FilterPass : public ferun::scene::Component {
public:
    FilterPass(Scene& scene, const std::string& queue);
    ~FilterPass() override;

    void render(ferun::video::CommandBuffer& commandBuffer) override;
    using ferun::scene::Component::render;

    ferun::video::Filter& getFilter() const { return *filter; }

protected:
    // A texture of the data by name, or its manager's fallback.
    ferun::video::Texture* texture(const std::string& name) const;

    std::unique_ptr<ferun::video::Filter> filter;
};

} // namespace brennix::scene::posteffect
