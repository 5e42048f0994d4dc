#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace ferun::video {
class CommandBuffer;
class Material;
class Mesh;
class Pipeline;
class Texture;
class UniformBuffer;
class Video;
} // namespace ferun::video

namespace ferun::gui {

// The flat geometry one component draws: vertices of (x, y, u, v) in GUI units, rewritten in
// place when the component changes and uploaded at its next draw straight into a host-visible
// buffer. Frames in flight may still draw a mesh its owner has let go of, so it leaves through
// the deferred deletion.
class GUIMesh {
public:
    GUIMesh();
    GUIMesh(GUIMesh&& other) noexcept;
    GUIMesh& operator=(GUIMesh&& other) noexcept;
    ~GUIMesh();

    // Empties the geometry, making the mesh on first use. Glowing text carries the glyph's
    // own atlas rectangle with every vertex (four more floats), so that its halo is read
    // from that glyph alone.
    void clear(ferun::video::Video& video, bool withRectangles = false);
    // A quad from its top-left to its bottom-right corner; vertices left-bottom, right-bottom,
    // right-top, left-top, drawn as the triangles 0, 1, 2 and 2, 3, 0.
    void appendQuad(float left, float top, float right, float bottom, float uLeft, float vTop, float uRight,
                    float vBottom);
    // A quad as above whose vertices carry the rectangle (left, top, right, bottom).
    void appendQuad(float left, float top, float right, float bottom, float uLeft, float vTop, float uRight,
                    float vBottom, const float (&rectangle)[4]);
    // Replaces the geometry with vertices and indices as they are.
    void setGeometry(ferun::video::Video& video, const std::vector<float>& vertices,
                     const std::vector<std::uint32_t>& indices);
    // Binds the pipeline, the filled uniform buffer and the texture, uploads the geometry when
    // it changed, and draws.
    void draw(ferun::video::CommandBuffer& commandBuffer, ferun::video::Pipeline& pipeline,
              ferun::video::UniformBuffer& uniformBuffer, ferun::video::Texture& texture);
    // As above with a material's textures, for shaders that sample several at once.
    void draw(ferun::video::CommandBuffer& commandBuffer, ferun::video::Pipeline& pipeline,
              ferun::video::UniformBuffer& uniformBuffer, ferun::video::Material& material);
    // Hands the mesh to the deferred deletion.
    void reset();

    bool exists() const { return mesh != nullptr; }
    bool hasRectangles() const { return rectangles; }
    ferun::video::Mesh* getMesh() const { return mesh.get(); }

private:
    std::unique_ptr<ferun::video::Mesh> mesh;
    bool uploaded = false;
    bool rectangles = false;
};

} // namespace ferun::gui
