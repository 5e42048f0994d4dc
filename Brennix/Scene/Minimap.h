#pragma once

#include "Ferun/Core/Matrix.h"
#include "Ferun/Core/Vector.h"
#include "Ferun/Scene/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ferun::scene {
class Camera;
}
namespace ferun::video {
class Framebuffer;
class Material;
class Mesh;
class Pipeline;
class Texture;
class UniformBufferPool;
} // namespace ferun::video

namespace brennix::scene {

class Scene;

// The whole map seen from straight above, drawn every frame into the texture the minimap panel
// shows. The terrain's colours are drawn once per build (and resize) from the heightmap; each
// frame the controlled player's knowledge reveals them cell by cell (explored tiles dimmed,
// tiles in sight bright), the icons of cities, outposts, units, tile markers and quest
// highlights lie over them, and the outline of the ground the main camera sees over all. A point
// of the panel becomes, through the same orthographic camera, the map point the main camera
// moves to.
class Minimap : public ferun::scene::Component {
public:
    // The terrain's colours and the water's height as a part of the heights' range.
    struct BackgroundUniforms {
        std::uint8_t unused = 0;
        float lowland[4] = {0.375f, 0.275f, 0.175f, 1};
        float highland[4] = {0.75f, 0.55f, 0.35f, 1};
        float water[4] = {0.35f, 0.35f, 0.3f, 1};
        // Heights span -64 to 64, the water stands at -16.
        float waterLevel = (-16.0f - -64.0f) / 128.0f;
        static constexpr std::uint64_t getVertexUniformsSize() { return 1; }
        static constexpr std::uint64_t getFragmentUniformsSize() { return 52; }
    };

    // The knowledge layer reads the terrain's picture at its own pixel.
    struct FogOfWarUniforms {
        ferun::core::Matrix viewProjection;
        ferun::core::Vector size;
        static constexpr std::uint64_t getVertexUniformsSize() { return 64; }
        static constexpr std::uint64_t getFragmentUniformsSize() { return 16; }
    };

    struct Uniforms {
        ferun::core::Matrix viewProjection;
        std::uint8_t unused = 0;
        static constexpr std::uint64_t getVertexUniformsSize() { return 64; }
        static constexpr std::uint64_t getFragmentUniformsSize() { return 1; }
    };

    // Where an icon lies in the icons' sheet and how far it reaches around its tile (a tile is
    // 256 units wide, a row 222 high).
    struct Icon {
        float halfWidth;
        float halfHeight;
        float left;
        float top;
        float right;
        float bottom;
    };
    static constexpr Icon cityIcon{230.4f, 199.8f, 0.5f, 0.5f, 1, 1};
    static constexpr Icon outpostIcon{179.2f, 179.2f, 0.5f, 0, 1, 0.5f};
    static constexpr Icon unitIcon{96, 96, 0, 0.5f, 0.5f, 1};
    static constexpr Icon markerIcon{230.4f, 230.4f, 0.01f, 0.01f, 0.49f, 0.49f};
    static constexpr Icon knowledgeCell{230, 200, 0.51f, 0.51f, 0.99f, 0.99f};
    // Tile markers stand a little below their tile's centre.
    static constexpr float markerOffset = -64;
    // Floats of a knowledge or icon vertex: position 2, texture coordinate 2, colour 4.
    static constexpr std::size_t quadStride = 8;

    // Registers with the render queue "Minimap" and the update queue "Parallel1"; the minimap's
    // meshes join the mesh manager.
    explicit Minimap(Scene& scene);
    // The meshes leave the mesh manager for the deferred deletion.
    ~Minimap() override;

    // The terrain's colours from the heightmap, both pictures and their framebuffers built anew
    // at the current size, and the camera's frustum over the map of the world's size; recorded
    // and submitted on the calling thread.
    void buildBackground();
    // The size the panel's image shows the minimap at: width in x, height in y. With a game in
    // the world and no build running, a changed size draws the terrain again once the device is
    // idle.
    void setSize(const ferun::core::Vector& value);
    const ferun::core::Vector& getSize() const { return size; }
    // Moves the main camera to the map point under (u, v) of the panel, each 0 to 1 across it
    // (beyond that when the cursor has left the panel: the camera manager keeps to the map).
    void pick(const ferun::core::Vector& position);
    // The map point under (u, v), from the map's current extent.
    ferun::core::Vector getMapPoint(const ferun::core::Vector& position);

    // The knowledge cells, the icons and the outline of the frame ("Parallel1" update queue,
    // after the culling has found the outline).
    void update(double frameTime) override;
    // The pipelines, framebuffer, material, textures and meshes before the frame's passes.
    void markUsed() override;
    // The knowledge layer, the icons and the outline into the minimap's picture.
    void render(ferun::video::CommandBuffer& commandBuffer) override;
    using ferun::scene::Component::render;

    ferun::scene::Camera& getMinimapCamera() const { return *camera; }
    ferun::video::Mesh& getKnowledgeMesh() const { return *knowledgeMesh; }
    ferun::video::Mesh& getIconMesh() const { return *iconMesh; }
    ferun::video::Mesh& getFrustumMesh() const { return *frustumMesh; }
    ferun::video::Texture& getTexture() const { return *texture; }
    ferun::video::Texture& getBackgroundTexture() const { return *backgroundTexture; }

private:
    // The frustum spans the map of the world's current size.
    void updateFrustum();
    void rebuildKnowledge();
    void rebuildIcons();
    void rebuildFrustum();

    ferun::video::Framebuffer* backgroundFramebuffer;
    ferun::video::Texture* backgroundTexture;
    std::unique_ptr<ferun::scene::Camera> camera;
    ferun::video::Material* fogOfWarMaterial;
    ferun::video::Mesh* knowledgeMesh = nullptr;
    ferun::video::Pipeline* fogOfWarPipeline;
    ferun::video::UniformBufferPool* fogOfWarUniformPool;
    ferun::video::Framebuffer* framebuffer;
    ferun::video::Mesh* frustumMesh = nullptr;
    ferun::video::Pipeline* frustumPipeline;
    ferun::video::UniformBufferPool* frustumUniformPool;
    ferun::video::Mesh* iconMesh = nullptr;
    ferun::video::Texture* iconsTexture;
    ferun::video::Pipeline* iconPipeline;
    Scene& gameScene;
    ferun::core::Vector size{256, 256, 0, 0};
    ferun::video::Texture* texture;
    ferun::video::UniformBufferPool* iconUniformPool;
};

} // namespace brennix::scene
