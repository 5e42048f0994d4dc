#pragma once

#include "Ferun/Core/Matrix.h"
#include "Ferun/Scene/Component.h"

#include <cstdint>

namespace brennix::scene {
class Scene;
}

namespace brennix::scene::posteffect {

// Shadows of clouds drifting over the ground, drawn after the water as a screen quad whose
// shader finds the map point of each pixel from the camera's inverse matrices; the pattern moves
// one whole period every 90 seconds.
class CloudShadows : public ferun::scene::Component {
public:
    struct Uniforms {
        std::uint8_t unused = 0;
        ferun::core::Matrix inverseProjection;
        ferun::core::Matrix inverseView;
        float factor = 0;
        float offset = 0;
        static constexpr std::uint64_t getVertexUniformsSize() { return 1; }
        static constexpr std::uint64_t getFragmentUniformsSize() { return 136; }
    };

    // The offset starts at a draw of the scene's own generator.
    CloudShadows(Scene& scene, float offset);

    // The drift of one frame ("Parallel0" update queue).
    void update(double frameTime) override;
    void markUsed() override;
    void render(ferun::video::CommandBuffer& commandBuffer) override;
    using ferun::scene::Component::render;
    void updateUniforms(ferun::video::UniformBuffer& uniformBuffer) override;

    float getFactor() const { return factor; }
    float getOffset() const { return offset; }

private:
    float factor = 0.5f;
    float offset;
    Scene& gameScene;
};

} // namespace brennix::scene::posteffect
