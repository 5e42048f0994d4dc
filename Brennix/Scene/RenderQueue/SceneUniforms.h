#pragma once

#include "Ferun/Core/Matrix.h"
#include "Ferun/Core/Vector.h"

#include <cstdint>

namespace ferun::scene {
class View;
}

namespace brennix::scene::renderqueue {

// What every lit queue's vertex part starts with (272 bytes): the scene camera's inverse view,
// the light's position in view space, the view, the view-projection and the shadow matrix.
struct SceneBlock {
    ferun::core::Matrix inverseView;
    ferun::core::Vector lightPosition{0, 0, 0, 1};
    ferun::core::Matrix view;
    ferun::core::Matrix viewProjection;
    ferun::core::Matrix shadowMatrix;

    // From the view's camera, light and shadow map; what the view lacks keeps its default.
    void fill(const ferun::scene::View& view);
};

// The lit queues' fragment part (64 bytes): white, then the light's ambient, diffuse and
// specular colours.
struct LightingBlock {
    ferun::core::Vector colors[4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};

    void fill(const ferun::scene::View& view);
};

// The terrain's and the masked decals' block: the scene block, the period over which their
// textures repeat and the map's extent in world units; then the lighting.
struct GroundUniforms {
    SceneBlock scene;
    ferun::core::Vector texturePeriod{0, 0, 0, 1};
    ferun::core::Vector mapExtent{0, 0, 0, 1};
    LightingBlock lighting;
    static constexpr std::uint64_t getVertexUniformsSize() { return 304; }
    static constexpr std::uint64_t getFragmentUniformsSize() { return 64; }
};

// Vegetation sways with the environment's wind: its direction and running time follow the
// scene block (292 bytes, no padding).
struct VegetationUniforms {
    SceneBlock scene;
    ferun::core::Vector direction{1, -1, 0, 1};
    float time = 0;
    LightingBlock lighting;
    static constexpr std::uint64_t getVertexUniformsSize() { return 292; }
    static constexpr std::uint64_t getFragmentUniformsSize() { return 64; }
};

static_assert(sizeof(SceneBlock) == 272, "the scene block is packed");
static_assert(sizeof(GroundUniforms) == 304 + 64, "the ground block is packed");
static_assert(sizeof(VegetationUniforms) == 292 + 64, "the vegetation block is packed");

} // namespace brennix::scene::renderqueue
