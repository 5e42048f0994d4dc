#pragma once

#include "Ferun/Core/Matrix.h"
#include "Ferun/Scene/Component.h"

#include <cstdint>
#include <memory>

namespace brennix::scene::overlay {

class Overlay;
class OverlayMesh;

// One quad over the ground the scene camera sees, rebuilt every frame into the other of two
// host-visible buffers; the grid pipeline draws the hex lines on it. Shown after
// "Video/ShowGrid"; it keeps updating while hidden.
class Grid : public ferun::scene::Component {
public:
    // The model-view-projection with the overlay camera; nothing for the fragment stage.
    struct Uniforms {
        ferun::core::Matrix transformation;
        std::uint8_t fragmentPlaceholder[4]{};

        static constexpr std::uint64_t getVertexUniformsSize() { return 64; }
        static constexpr std::uint64_t getFragmentUniformsSize() { return 1; }
    };

    explicit Grid(Overlay& root);
    ~Grid() override;

    void update(double frameTime) override;
    void updateUniforms(ferun::video::UniformBuffer& uniformBuffer) override;
    void render(ferun::video::CommandBuffer& commandBuffer) override;
    using ferun::scene::Component::render;

    OverlayMesh& getOverlayMesh() const { return *generated; }

private:
    std::unique_ptr<OverlayMesh> generated;
    Overlay& root;
};

} // namespace brennix::scene::overlay
