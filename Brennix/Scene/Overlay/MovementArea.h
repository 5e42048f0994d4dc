#pragma once

#include "Brennix/Scene/Overlay/OverlayModel.h"
#include "Ferun/Core/Matrix.h"
#include "Ferun/Core/Vector.h"

#include <cstdint>
#include <memory>
#include <set>

namespace brennix::world {
class Tile;
}

namespace brennix::scene::overlay {

class OverlayMesh;

// The outline of a set of tiles (MovementAreaOutline), normally those the selected unit reaches this turn: a green
// ribbon 16 units wide whose centre runs 4 units inside the area's outer edges, around convex
// corners and into concave ones, its texture running along it. A flat overlay; indices are 32
// bits, so an area over a whole map fits one mesh.
class MovementArea : public OverlayModel {
public:
    // The model-view-projection with the overlay camera; nothing for the fragment stage.
    struct Uniforms {
        ferun::core::Matrix transformation;
        std::uint8_t fragmentPlaceholder[4]{};

        static constexpr std::uint64_t getVertexUniformsSize() { return 64; }
        static constexpr std::uint64_t getFragmentUniformsSize() { return 1; }
    };

    explicit MovementArea(Overlay& root);
    ~MovementArea() override;

    // An empty set hides the outline (the mesh keeps what it had); any other rebuilds it whole.
    void set(const std::set<const world::Tile*>& tiles);

    void updateUniforms(ferun::video::UniformBuffer& uniformBuffer) override;

    OverlayMesh& getOverlayMesh() const { return *generated; }

private:
    std::unique_ptr<OverlayMesh> generated;
};

} // namespace brennix::scene::overlay
