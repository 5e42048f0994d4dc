#pragma once

#include "Brennix/Scene/Overlay/OverlayModel.h"
#include "Ferun/Core/Matrix.h"
#include "Ferun/Core/Vector.h"

#include <cstdint>
#include <memory>

namespace brennix::world {
class City;
}

namespace brennix::scene::overlay {

class OverlayMesh;

// The green ribbon from the selected city to the tile its new units gather on, 48 above the
// ground, fading out over its last 64 units, with a running time for its pipeline.
class RallyLine : public OverlayModel {
public:
    // Scene camera's model-view-projection; the colour and the running time.
    struct Uniforms {
        ferun::core::Matrix transformation;
        ferun::core::Vector color;
        float time = 0;

        static constexpr std::uint64_t getVertexUniformsSize() { return 64; }
        static constexpr std::uint64_t getFragmentUniformsSize() { return 20; }
    };

    explicit RallyLine(Overlay& root);
    ~RallyLine() override;

    // Null, or a city gathering on its own tile, hides the line.
    void set(const world::City* city);

    void update(double frameTime) override;
    void updateUniforms(ferun::video::UniformBuffer& uniformBuffer) override;

    float getTime() const { return time; }
    OverlayMesh& getOverlayMesh() const { return *generated; }

private:
    float time = 0;
    std::unique_ptr<OverlayMesh> generated;
};

} // namespace brennix::scene::overlay
