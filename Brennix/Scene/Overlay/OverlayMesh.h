#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace ferun::video {
class Mesh;
class Video;
} // namespace ferun::video

namespace brennix::scene::overlay {

// A mesh an overlay rebuilds from code: made in the video's mesh manager under its name with the
// attributes given (name and float count, in order), with or without an index list (a list-less
// mesh is drawn in vertex order as a strip of left/right pairs). The overlay that made it takes
// it out of the manager when it goes and hands it to the deferred deletion, since frames in
// flight may still draw it; a later overlay of the same name thus never frees a mesh in use.
class OverlayMesh {
public:
    using Attributes = std::vector<std::pair<std::string, std::uint32_t>>;

    OverlayMesh(ferun::video::Video& video, const std::string& name, const Attributes& attributes, bool indexed);
    OverlayMesh(const OverlayMesh&) = delete;
    OverlayMesh& operator=(const OverlayMesh&) = delete;
    ~OverlayMesh();

    // Empties the vertex list and the index list (when there is one).
    void clear();
    // One vertex of exactly the layout's floats.
    void addVertex(std::initializer_list<float> values);
    void addIndices(std::initializer_list<std::uint32_t> values);
    // The two triangles (b, b + 1, b + 2, b + 2, b + 3, b) over the last four vertices.
    void addQuadIndices();
    // The CPU data changed: the next draw uploads it again.
    void invalidate();

    std::uint32_t getVertexCount() const;
    // 0 for a mesh without index list.
    std::uint32_t getIndexCount() const;
    std::uint32_t getVertexSize() const { return vertexSize; }
    const std::vector<float>& getVertexData() const;
    // Empty for a mesh without index list.
    const std::vector<std::uint32_t>& getIndexData() const;
    ferun::video::Mesh& get() const { return *mesh; }

private:
    ferun::video::Mesh* mesh;
    std::string name;
    std::uint32_t vertexSize = 0;
    ferun::video::Video& video;
};

} // namespace brennix::scene::overlay
