#pragma once

#include "Brennix/World/Message/WorldListener.h"
#include "Ferun/Core/Matrix.h"
#include "Ferun/Core/Vector.h"
#include "Ferun/Scene/Component.h"

#include <cstdint>
#include <vector>

namespace ferun::video {
class Framebuffer;
class Material;
class Mesh;
class Pipeline;
class Texture;
class UniformBufferPool;
} // namespace ferun::video

namespace brennix::world {
class Player;
}

namespace brennix::scene {
class Scene;
}

namespace brennix::scene::posteffect {

// What one player knows of the map, over the map: tiles never seen lie in the dark, tiles seen
// but out of sight under a veil, tiles in sight clear. Each tile's "explored" and "visible"
// values fade towards what the player's tile sets say (a whole change takes a second). Every
// frame the tiles in view are drawn as soft quads of their two values into a mask seen by the
// camera with a wider frustum, and a quad over the ground shown then lays the fog over the
// picture from that mask, at each pixel's place on the terrain.
class FogOfWar : public ferun::scene::Component, public world::WorldListener {
public:
    struct TileFade {
        float value = 0;
        float target = 0;
    };

    struct MaskUniforms {
        ferun::core::Matrix viewProjection;
        std::uint8_t unused = 0;
        static constexpr std::uint64_t getVertexUniformsSize() { return 64; }
        static constexpr std::uint64_t getFragmentUniformsSize() { return 1; }
    };

    struct Uniforms {
        ferun::core::Vector cameraPosition;
        ferun::core::Matrix viewProjection;
        ferun::core::Matrix inverseProjection;
        ferun::core::Matrix inverseView;
        ferun::core::Matrix widenedProjection;
        ferun::core::Matrix view;
        float phase0 = 0;
        float phase1 = 0;
        static constexpr std::uint64_t getVertexUniformsSize() { return 80; }
        static constexpr std::uint64_t getFragmentUniformsSize() { return 264; }
    };

    // How much wider the mask's camera sees than the scene's.
    static constexpr float widening = 1.5f;
    // A tile's quad reaches the centres of its neighbouring columns and rows.
    static constexpr float quadHalfWidth = 256;
    static constexpr float quadHalfHeight = 222;

    // The phases of the fog's drift start where the chain drew them.
    FogOfWar(Scene& scene, float phase0, float phase1);
    // Both meshes leave the mesh manager.
    ~FogOfWar() override;

    // One zero entry per world tile (everything unexplored, fading to the player's state).
    void build();
    // The view of another player (none: the world's controlled player); every target is
    // lowered until the next update raises those of the player's tiles.
    void setPlayer(const world::Player* next);
    const world::Player* getPlayer() const { return player; }

    // The fades, the mask's quads of the tiles in view and the ground quad of one frame
    // ("Parallel0" update queue).
    void update(double frameTime) override;
    // The framebuffers, the tile texture, the material and the meshes, before the frame's passes.
    void markUsed() override;
    // The mask, then the fog over the picture; the camera's frustum is widened for the mask and
    // restored before this returns.
    void render(ferun::video::CommandBuffer& commandBuffer) override;
    using ferun::scene::Component::render;

    // A hotseat turn changes the controlled player: the fog starts again from nothing.
    void onMessage(const world::ControllerChangedMessage& message) override;
    using world::WorldListener::onMessage;

    const std::vector<TileFade>& getExploredFades() const { return exploredFades; }
    const std::vector<TileFade>& getVisibleFades() const { return visibleFades; }
    float getPhase0() const { return phase0; }
    float getPhase1() const { return phase1; }
    ferun::video::Mesh& getMaskMesh() const { return *maskMesh; }
    ferun::video::Mesh& getGroundMesh() const { return *groundMesh; }

private:
    void fade(std::vector<TileFade>& fades, float step) const;
    void rebuildMask();
    void rebuildGroundQuad();

    std::vector<TileFade> exploredFades;
    std::vector<TileFade> visibleFades;
    const world::Player* player = nullptr;
    float phase0;
    float phase1;
    ferun::video::Mesh* maskMesh = nullptr;
    ferun::video::Mesh* groundMesh = nullptr;
    ferun::video::Framebuffer* maskFramebuffer;
    ferun::video::Framebuffer* fogFramebuffer;
    ferun::video::Pipeline* maskPipeline;
    ferun::video::Pipeline* fogPipeline;
    ferun::video::Material* fogMaterial;
    ferun::video::Texture* tileTexture;
    ferun::video::UniformBufferPool* maskUniformPool;
    ferun::video::UniformBufferPool* fogUniformPool;
    Scene& gameScene;
};

} // namespace brennix::scene::posteffect
